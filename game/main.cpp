// Entry point of the game binary; replaced by the real launcher.
int main() { return 0; }
