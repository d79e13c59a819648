#pragma once
// Packages bought through the platform's store (eng::GetStore()). A completed transaction is
// written to the journal in the settings file before anything is granted, then granted through
// EgyptManager::PurchaseSuccess exactly once; one left pending by a crash is granted at the next
// start. A cancelled or failed purchase grants nothing.
#include <string>
#include <vector>

#include "engine/Store.h"

class PackageStore {
 public:
  // The packages the store sells, with the prices the desktop sandbox shows.
  static std::vector<eng::StoreProduct> Products();
  // The localisation key of a package's name.
  static std::string NameKey(const std::string& package);
  // Installs the desktop store of the command line's --store ("none" or "sandbox").
  static void InstallDesktop(const std::string& mode);
  // Takes a package: the store purchase, then the grant.
  static void Buy(const std::string& package);
  // Grants a completed transaction once; false for a replayed or unusable one.
  static bool Grant(const eng::StoreTransaction& transaction);
  // Grants what an earlier run recorded and did not grant. Returns how many.
  static int SettlePending();
  static void ResetStatics();
};
