// The terms window on its own: the two agree boxes, the stored acceptance, the document links,
// the scroll views, and a real frame of the window in Korean.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Screenshot.h"
#include "engine/Url.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/tools/FrameCheck.h"
#include "tests/ui/UiTestEnv.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/CICanvasController.h"
#include "ui/PopupFunction.h"
#include "ui/PopupUIController.h"
#include "ui/TermsUIController.h"

namespace {

using Lang = LocalizationParsingManager::LanguageType;

// Sends the down and the up that a tap consists of, so the tests go through the button itself. The
// ASSERT returns from this helper only: with a null button the failure is recorded and the calling
// test runs on.
void Press(eng::Button* b) {
  ASSERT_NE(b, nullptr);
  b->PointerDown();
  b->PointerUp(true);
}

// Members are built in the order declared and destroyed in reverse, so the stored settings exist
// before the environment and outlive it. Call Init() first; loc is null until then.
struct TermsFixture {
  uitest::StoredSettings stored;
  uitest::Env env;
  LocalizationParsingManager* loc = nullptr;
  std::vector<std::string> opened;
  explicit TermsFixture(std::string language = "Korean", eng::AppConfig config = {})
      : env(std::move(language), config) {
    // Records each address instead of opening it, and answers true as if the system had taken it.
    eng::Url::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // The opener holds a pointer to this fixture, so it has to go before the fixture does; a later
  // link would otherwise write into a dead object.
  ~TermsFixture() { eng::Url::SetOpener(nullptr); }
  bool Init() {
    if (!env.app->Init()) return false;
    loc = env.MakeManager();
    return true;
  }
  void Seconds(double s) {
    // Plays the time in frames of 1/60 s, so 0.3 s is about 18 frames. The running sum is rounded
    // and may add a frame, which is why the timed checks keep some distance from their limits.
    for (double t = 0; t < s; t += 1.0 / 60.0) env.app->Step(1.0 / 60.0);
  }
};

TEST(TermsUIControllerTest, OnlyBothBoxesTickedRecordTheAgreementAndOnlyOnce) {
  TermsFixture f;
  ASSERT_TRUE(f.Init());
  TermsUIController* terms = TermsUIController::Create();
  ASSERT_NE(terms, nullptr);
  EXPECT_FALSE(terms->gameObject()->activeSelf()) << "closed until asked for";
  int agreed = 0;
  terms->OpenUI([&] { ++agreed; });
  f.Seconds(0.3);
  ASSERT_TRUE(terms->isOpen());
  EXPECT_FALSE(terms->termsCheck->activeSelf());
  EXPECT_FALSE(terms->privacyCheck->activeSelf());

  // Ticking and unticking one box records nothing.
  Press(terms->termsAgreeButton);
  EXPECT_TRUE(terms->isTerms);
  EXPECT_TRUE(terms->termsCheck->activeSelf());
  // The second press has to undo the first. With terms cleared again, the privacy press that
  // follows leaves exactly one box ticked.
  Press(terms->termsAgreeButton);
  EXPECT_FALSE(terms->isTerms);
  EXPECT_FALSE(terms->termsCheck->activeSelf());
  Press(terms->privacyAgreeButton);
  EXPECT_EQ(agreed, 0);
  // The default of 0 makes a key that was never written read as not agreed.
  EXPECT_EQ(eng::GetSettings().GetInt(TermsUIController::kTermsAgreeKey, 0), 0);

  // Both ticked: stored, the title scene told, the window closes.
  Press(terms->termsAgreeButton);
  EXPECT_EQ(agreed, 1);
  EXPECT_TRUE(terms->isAgreed());
  EXPECT_EQ(eng::GetSettings().GetInt(TermsUIController::kTermsAgreeKey, 0), 1);
  f.stored.Reopen();  // flushed to the file, not only held in memory
  EXPECT_EQ(eng::GetSettings().GetInt(TermsUIController::kTermsAgreeKey, 0), 1);
  // The agreement is stored at once, but the window gets 0.4 s to close before it is checked.
  f.Seconds(0.4);
  EXPECT_FALSE(terms->isOpen());
  EXPECT_FALSE(terms->gameObject()->activeSelf());

  // Once recorded, more presses do not tell the title scene again.
  terms->TogglePrivacy();
  terms->TogglePrivacy();
  EXPECT_EQ(agreed, 1);
}

TEST(TermsUIControllerTest, TheBackKeyKeepsThePlayerOnTheWindow) {
  TermsFixture f;
  ASSERT_TRUE(f.Init());
  PopupFunction::Initialized();  // the quit prompt at the bottom of the stack
  auto* back = AndroidBackButtonManager::GetSharedInstance();
  TermsUIController* terms = TermsUIController::Create();
  ASSERT_NE(terms, nullptr);
  terms->OpenUI();
  f.Seconds(0.3);
  // Two rounds, because a first press that closed the window would let the second one reach the
  // quit prompt. Each round holds the key for one frame and releases it for the next, so the
  // second counts as a new press.
  for (int i = 0; i < 2; ++i) {
    eng::Input::InjectKey(eng::Key::Escape, true);
    f.env.app->Step();
    eng::Input::InjectKey(eng::Key::Escape, false);
    f.env.app->Step();
  }
  EXPECT_TRUE(terms->isOpen());
  // The dialog may not have been created at all, and that counts as closed; the null test must
  // come first.
  EXPECT_TRUE(PopupUIController::Instance == nullptr || !PopupUIController::Instance->gameObject()->activeSelf())
      << "the quit prompt opened behind the window";
  // The quit prompt and the terms window have one entry each. Agreeing below must take the
  // window's entry off, or the back key would still be held by a closed window.
  EXPECT_EQ(back->backButtonEventList().size(), 2u);
  terms->ToggleTerms();
  terms->TogglePrivacy();
  EXPECT_EQ(back->backButtonEventList().size(), 1u) << "only the quit prompt is left";
  EXPECT_FALSE(f.env.app->quitRequested());
}

TEST(TermsUIControllerTest, ScrollingStartsAFifthOfASecondAfterOpeningAndTheTextsScroll) {
  TermsFixture f;
  ASSERT_TRUE(f.Init());
  TermsUIController* terms = TermsUIController::Create();
  ASSERT_NE(terms, nullptr);
  ASSERT_NE(terms->termsScroll, nullptr);
  ASSERT_NE(terms->privacyScroll, nullptr);
  EXPECT_FALSE(terms->termsScroll->vertical);
  EXPECT_FALSE(terms->privacyScroll->vertical);
  terms->OpenUI();
  // 0.1 s is short of the 0.2 s wait, and the further 0.15 s brings it to 0.25 s, just past it.
  f.Seconds(0.1);
  EXPECT_FALSE(terms->termsScroll->vertical);
  f.Seconds(0.15);
  EXPECT_TRUE(terms->termsScroll->vertical);
  EXPECT_TRUE(terms->privacyScroll->vertical);
  // The texts are longer than their views, in every language: there is something to scroll.
  for (int i = 0; i < LocalizationParsingManager::kLanguageCount; ++i) {
    f.loc->ChangeLanguage(static_cast<Lang>(i));
    // A few frames for the new text to be laid out before its size is measured.
    f.Seconds(0.05);
    for (eng::ScrollRect* s : {terms->termsScroll, terms->privacyScroll}) {
      EXPECT_GT(s->content->size().y, s->viewRect()->size().y + 20.0f)
          << f.loc->LanguageToLocalCode(static_cast<Lang>(i));
      auto* text = s->content->gameObject()->GetComponentInChildren<eng::Text>();
      ASSERT_NE(text, nullptr);
      // rfind with position 0 tests only the start of the string, so the text has to begin with
      // "1.".
      EXPECT_TRUE(text->text().rfind("1.", 0) == 0) << "not the document: " << text->text().substr(0, 40);
    }
  }
}

TEST(TermsUIControllerTest, DocumentButtonsOpenTheKoreanPagesForKoreanAndTheEnglishOnesOtherwise) {
  TermsFixture f;
  ASSERT_TRUE(f.Init());
  TermsUIController* terms = TermsUIController::Create();
  ASSERT_NE(terms, nullptr);
  terms->OpenUI();
  f.loc->ChangeLanguage(Lang::Korean);
  Press(terms->termsOpenButton);
  Press(terms->privacyOpenButton);
  f.loc->ChangeLanguage(Lang::Japanese);
  Press(terms->termsOpenButton);
  Press(terms->privacyOpenButton);
  // Same order as the four presses: terms then privacy, first the Korean pages (true), then the
  // others (false).
  const std::vector<std::string> want = {
      TermsUIController::PageAddress("terms", true), TermsUIController::PageAddress("privacy", true),
      TermsUIController::PageAddress("terms", false), TermsUIController::PageAddress("privacy", false)};
  EXPECT_EQ(f.opened, want);
  for (const auto& url : want) EXPECT_TRUE(eng::Url::IsWebAddress(url)) << url;
  // Without these two checks, a PageAddress that ignored its arguments would still match the list
  // above.
  EXPECT_NE(want[0], want[2]);
  EXPECT_NE(want[0], want[1]);
  // Nothing but web addresses reaches the system.
  EXPECT_FALSE(eng::Url::Open("file:///etc/passwd"));
  EXPECT_FALSE(eng::Url::Open("https://example.org/a b"));
  // Still the four from the buttons: the refused addresses never got as far as the opener.
  EXPECT_EQ(f.opened.size(), 4u);
}

TEST(TermsUIControllerTest, KoreanWindowOverTheTitleCard) {
  eng::AppConfig config;
  config.video = eng::AppConfig::Video::Offscreen;
  config.width = 1280;
  config.height = 720;
  TermsFixture f("Korean", config);
  // This test needs a real renderer, so a machine without one skips it, while the other tests fail
  // when Init() does.
  if (!f.Init()) GTEST_SKIP() << "no OpenGL ES context with SDL's offscreen driver";
  ASSERT_NE(eng::EventSystem::Ensure()->renderer(), nullptr);
  eng::GameObject::Create("CICanvasController")->AddComponent<CICanvasController>()->SetOnOffUI(true);
  TermsUIController* terms = TermsUIController::Create();
  ASSERT_NE(terms, nullptr);
  terms->OpenUI();
  f.Seconds(0.3);
  Press(terms->termsAgreeButton);  // one box ticked, to show the check mark
  f.Seconds(0.1);
  for (auto* t : terms->gameObject()->GetComponentsInChildren<eng::Text>())
    EXPECT_TRUE(t->MissingGlyphs().empty()) << t->gameObject()->name() << " lacks glyphs";
  framecheck::Image shot;
  ASSERT_TRUE(f.env.app->ReadLastFrame(shot.rgba, shot.w, shot.h));
  // An empty string means the picture passed; otherwise the returned text appears in the failure
  // message.
  EXPECT_EQ(framecheck::CheckPicture(shot, {.minColours = 500}), "");
  // The parchment of the window covers the middle of the frame.
  EXPECT_EQ(framecheck::CheckHue(shot, {framecheck::Hue::Sand, {0.2f, 0.3f, 0.8f, 0.7f}, 0.5}), "");
  // With the variable set, the picture is kept in that folder; otherwise it goes to a temporary
  // one.
  const char* dir = std::getenv("SANDREACH_SCREENSHOT_DIR");
  std::filesystem::path out = dir ? std::filesystem::path(dir) : uitest::TempDir("shots");
  EXPECT_TRUE(eng::Screenshot::WritePng((out / "terms_ko.png").string(), shot.rgba, shot.w, shot.h));
  f.env.app->Shutdown();
}

}  // namespace
