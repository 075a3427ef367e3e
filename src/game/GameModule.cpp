// The game library's anchor: every game component registers itself from its own source file.
namespace OrvekGames {
int GameModuleAnchor() { return 0; }
}  // namespace OrvekGames
