#pragma once

#include <string>
#include <vector>

namespace Engine {

/// Validates every content file under a content folder: templates parse and every field,
/// component type and reference resolves; config assets have a known type and valid fields.
/// Each problem is one message naming the file, the node path and the field.
class AssetChecker {
public:
    explicit AssetChecker(std::string assetsRoot) : root_(std::move(assetsRoot)) {}

    /// Checks everything; true when nothing is wrong.
    bool CheckAll();
    const std::vector<std::string>& Problems() const { return problems_; }
    int FilesChecked() const { return filesChecked_; }

    /// Every template in `folder` ("Levels") must carry a `componentType` on its root: a room
    /// without its level root would load and then play nothing (registered by the game).
    static void RequireRootComponent(const std::string& folder, const std::string& componentType);

private:
    void CheckJsonFile(const std::string& relativePath);

    std::string root_;
    std::vector<std::string> problems_;
    int filesChecked_ = 0;
};

}  // namespace Engine
