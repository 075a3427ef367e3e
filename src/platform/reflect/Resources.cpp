/*
 * Turns a resource path into a shared object in fixed steps: normalise the path, look in the
 * cache, compare the spelling with the disk, then run the loader registered for the type. Loaders
 * and content folders sit in process-wide maps, while the cache and the folder listings belong to
 * one Resources and are dropped together when the root changes. A loader receives the Resources
 * that called it, so it can load what its own resource refers to through the same cache. The file
 * readers beside it report failure through their return value and take regular files only.
 */
#include "platform/reflect/Resources.h"

#include <strings.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/device/Log.h"

namespace Engine {

namespace {

// The map is built on the first call, so a registration made by a static initialiser in another
// source file finds it ready whatever order those initialisers run in.
std::map<std::type_index, Resources::Loader>& Loaders() {
    static std::map<std::type_index, Resources::Loader> loaders;
    return loaders;
}

std::map<std::string, std::type_index>& ContentFolders() {
    static std::map<std::string, std::type_index> folders;
    return folders;
}

/// The one spelling of a resource path that the cache keys on: "./Props/./Star" and "Props/Star"
/// are the same file. False for a path that would leave the content folder or names no file.
bool NormalResourcePath(const std::string& path, std::string& normal) {
    normal.clear();
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    // A control character names no file we ship, and a NUL would end the name the system sees early
    // ("Flags/\0" would open the folder Flags/).
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    if (std::any_of(path.begin(), path.end(), control)) return false;
    size_t start = 0;
    // The test is <= so that a trailing slash is seen: "Props/" gives "Props", then start equals
    // the size and the last part is empty, which is refused. With < the path would pass.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(start, slash - start);
        if (part.empty() || part == "..") return false;
        if (part != ".") normal += (normal.empty() ? "" : "/") + part;
        start = slash + 1;
    }
    // A path made of "." parts alone leaves nothing behind and names no file.
    return !normal.empty();
}

/// The names in `folder` as the disk spells them (files with their extension).
std::vector<std::string> NamesOnDisk(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads keep a missing or unreadable folder from throwing: it simply gives
    // no names. An error midway ends the loop with the names found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

template <class Bytes>
bool ReadWholeFile(const std::string& filePath, Bytes& out) {
    out.clear();
    // fopen stops at the first NUL, so a longer name would open a different file from the one
    // asked for.
    if (filePath.find('\0') != std::string::npos) return false;
    std::FILE* file = std::fopen(filePath.c_str(), "rb");
    if (!file) return false;
    struct stat info {};
    // Opening a folder for reading can succeed on POSIX systems, so the type is checked too.
    // Asking the open handle rather than the path makes the answer belong to the very file being
    // read.
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return false;
    }
    out.resize(static_cast<size_t>(info.st_size));
    // The data() of an empty vector may be null, so nothing is read into it.
    size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), file);
    // A file that grew since the size was taken is read to its end all the same.
    char more[4096];
    for (size_t n; (n = std::fread(more, 1, sizeof more, file)) > 0;) {
        out.insert(out.end(), more, more + n);
        got += n;
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    // A file that shrank is cut to what was read: a size of 100 with 60 bytes got leaves 60 and
    // still succeeds. After a read error the partial bytes remain in `out` beside the false
    // result.
    out.resize(std::min(got, out.size()));
    return ok;
}

}  // namespace

std::string PrintablePath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        // char may be signed, so without the cast the bytes of UTF-8 text would compare below 0x20
        // and be escaped as control characters.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            out += c;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
        out += escaped;
    }
    return out;
}

std::string NotAResourcePath(const std::string& path) {
    return "\"" + PrintablePath(path) + "\" is not a resource path (folders/Name, no '..', no control characters)";
}

bool ReadTextFile(const std::string& filePath, std::string& out) { return ReadWholeFile(filePath, out); }

bool ReadBinaryFile(const std::string& filePath, std::vector<uint8_t>& out) { return ReadWholeFile(filePath, out); }

// The two ends do not overlap: from a 10-byte file with headBytes 4 and tailBytes 8, the head
// takes bytes 0 to 3 and the tail the 6 that remain. Unlike ReadWholeFile, a read shorter than
// expected is a failure. If the file cannot be opened or is not a regular one, the outputs keep
// what they held.
bool ReadFileEnds(const std::string& filePath, size_t headBytes, size_t tailBytes, std::string& head,
                  std::string& tail, uint64_t& fileSize) {
    std::FILE* file = std::fopen(filePath.c_str(), "rb");
    if (!file) return false;
    struct stat info {};
    bool ok = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        fileSize = static_cast<uint64_t>(info.st_size);
        head.resize(static_cast<size_t>(std::min<uint64_t>(headBytes, fileSize)));
        ok = std::fread(head.data(), 1, head.size(), file) == head.size();
        const uint64_t rest = fileSize - head.size();
        tail.resize(static_cast<size_t>(std::min<uint64_t>(tailBytes, rest)));
        if (ok && !tail.empty()) {
            ok = fseeko(file, static_cast<off_t>(fileSize - tail.size()), SEEK_SET) == 0 &&
                 std::fread(tail.data(), 1, tail.size(), file) == tail.size();
        }
    }
    std::fclose(file);
    return ok;
}

Resources::Resources(std::string assetsRoot) : root_(std::move(assetsRoot)) {}

void Resources::SetRoot(std::string root) {
    root_ = std::move(root);
    // Cache keys do not contain the root, so an entry kept from the old root would answer for the
    // same path under the new one.
    ClearCache();
}

void Resources::ClearCache() {
    cache_.clear();
    folderNames_.clear();
}

// The reference points into folderNames_. It survives listings of other folders, since map entries
// do not move, but a fresh listing of the same folder replaces its contents and ClearCache ends
// it.
const std::vector<std::string>& Resources::NamesIn(const std::string& folder, bool fresh) const {
    auto it = folderNames_.find(folder);
    if (it == folderNames_.end()) {
        it = folderNames_.emplace(folder, NamesOnDisk(folder)).first;
    } else if (fresh) {
        it->second = NamesOnDisk(folder);
    }
    return it->second;
}

// Each folder is listed once; a part not found in a listing is looked for again in a fresh one
// (a file written since), so a listing kept never hides a mismatch or refuses a file.
std::string Resources::CaseMismatch(const std::string& path) const {
    std::string folder = root_;
    size_t start = 0;
    while (start < path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const bool last = slash == path.size();
        const std::string part = path.substr(start, slash - start);
        bool exact = false;
        std::string other;
        for (bool fresh : {false, true}) {
            for (const std::string& name : NamesIn(folder, fresh)) {
                // A resource path carries no extension, so the last part is compared with the
                // file's stem: "Star.json" and "Star.png" both answer to "Star". Folder names are
                // compared whole.
                const std::string stem = last ? std::filesystem::path(name).stem().string() : name;
                if (stem == part) exact = true;
                else if (strcasecmp(stem.c_str(), part.c_str()) == 0) other = stem;
            }
            if (exact) break;
        }
        // A case-sensitive disk can hold both "star" and "Star"; an exact match therefore wins
        // over one that differs in case.
        if (!exact && !other.empty()) return "\"" + part + "\" is spelt \"" + other + "\" on disk";
        if (!exact) return "";  // missing: the loader names the file
        folder += "/" + part;
        start = slash + 1;
    }
    return "";
}

std::string Resources::FilePath(const std::string& resourcePath, const std::string& extension) const {
    return root_ + "/" + resourcePath + extension;
}

bool Resources::IsResourcePath(const std::string& path) {
    std::string normal;
    return NormalResourcePath(path, normal);
}

// Tells only that a regular file answers to the path. The spelling is not compared with the disk
// here, so LoadErased can still refuse a path for which this returned true.
bool Resources::Exists(const std::string& resourcePath, const std::string& extension) const {
    std::string path;
    if (!NormalResourcePath(resourcePath, path)) return false;
    struct stat info {};
    return stat(FilePath(path, extension).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::shared_ptr<const void> Resources::LoadErased(std::type_index type, const std::string& givenPath,
                                                  std::string& error) {
    std::string path;
    if (!NormalResourcePath(givenPath, path)) {
        error = NotAResourcePath(givenPath);
        return nullptr;
    }
    // The type is part of the key, so one path loaded as two types gives two entries. The
    // normalised path makes different spellings of it share one.
    const auto key = std::make_pair(type, path);
    // A hit returns before the folder listings are consulted, so repeated loads cost one map
    // lookup.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (const std::string mismatch = CaseMismatch(path); !mismatch.empty()) {
        error = "\"" + givenPath + "\": " + mismatch;
        return nullptr;
    }
    auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
        error = std::string("no loader for this kind of resource (") + type.name() + ")";
        return nullptr;
    }
    auto object = loader->second(*this, path, error);
    // Failures are not cached, so a later call tries the file again. The entry is looked up afresh
    // because the loader may have added others meanwhile.
    if (object) cache_[key] = object;
    return object;
}

void Resources::UnloadUnused() {
    // Dropping one resource may release others it held: repeat until nothing changes.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            // A count of one means the cache is the sole owner. If a level holds a material, the
            // material's count is 2 until the level is erased, and a material already passed in
            // this round goes in the next.
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
}

// Each copy raises a count to at least 2, so UnloadUnused drops nothing listed here while the
// caller keeps the vector.
std::vector<std::shared_ptr<const void>> Resources::HoldCached() const {
    std::vector<std::shared_ptr<const void>> held;
    held.reserve(cache_.size());
    for (const auto& entry : cache_) held.push_back(entry.second);
    return held;
}

void Resources::Report(const std::string& path, const std::string& reason, std::string* error) const {
    if (error) {
        *error = reason;
    } else {
        Log::Error("cannot load resource \"" + PrintablePath(path) + "\": " + reason);
    }
}

// Registering a type again replaces its earlier loader.
void Resources::RegisterLoader(std::type_index type, Loader loader) { Loaders()[type] = std::move(loader); }

bool Resources::HasLoader(std::type_index type) { return Loaders().count(type) != 0; }

void Resources::RegisterContentFolder(const std::string& folder, std::type_index type) {
    // type_index has no default constructor, so operator[] could not be used on this map.
    ContentFolders().insert_or_assign(folder, type);
}

std::optional<std::type_index> Resources::ContentFolderType(const std::string& resourcePath) {
    for (const auto& [folder, type] : ContentFolders()) {
        // The slash after the folder is required: "Materials" matches "Materials/Gold" but neither
        // "Materials2/Gold" nor "Materials" itself. The path is compared as given, so a leading
        // "./" finds nothing. Of two nested folders the outer one sorts first and wins.
        if (resourcePath.size() > folder.size() && resourcePath.compare(0, folder.size(), folder) == 0 &&
            resourcePath[folder.size()] == '/') {
            return type;
        }
    }
    return std::nullopt;
}

}  // namespace Engine
