#include "platform/winapi/Handles.h"
#include "platform/winapi/WinApi.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace win {

namespace {

// The table only names modules; it holds no loader reference of its own, so
// a module that its last user frees really goes (and its unload hook runs).
struct Module {
    std::string path;
    std::vector<void*> loads;  // one loader reference per LoadLibrary not yet freed
};

struct State {
    std::map<HMODULE, Module> modules;
    std::vector<std::string> folders;
};

// Built on first use, so the table is ready even when a static initialiser elsewhere calls in
// early.
State& S() {
    static State s;
    return s;
}

bool EndsWithDll(const std::string& n) {
    if (n.size() < 4) return false;
    std::string ext = n.substr(n.size() - 4);
    for (char& c : ext) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return ext == ".DLL";
}

// "Dovrel32.DLL" -> "libDovrel32.so"; shared-object names and paths stay.
std::string SharedObjectName(const std::string& name) {
    // A name with a slash is taken as a path and passes unchanged, even when it ends in ".dll". A
    // bare "Foo" becomes "libFoo.so".
    if (name.find('/') != std::string::npos) return name;
    if (EndsWithDll(name)) return "lib" + name.substr(0, name.size() - 4) + ".so";
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0) return name;
    return "lib" + name + ".so";
}

// The program's own file does not change while it runs: read once.
const std::string& ProgramPath() {
    static const std::string path = [] {
        char buf[4096];
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0) return std::string();
        buf[n] = 0;
        return std::string(buf);
    }();
    return path;
}

// The loader lists the main program with an empty name, so an empty or failed lookup is answered
// with the program's path.
std::string PathOf(void* dl) {
    link_map* lm = nullptr;
    if (dlinfo(dl, RTLD_DI_LINKMAP, &lm) != 0 || !lm || !lm->l_name || !lm->l_name[0]) return ProgramPath();
    return lm->l_name;
}

bool IsLoaded(const Module& m) {
    if (m.path == ProgramPath()) return true;
    // RTLD_NOLOAD finds a module only if it is already in memory, but success still adds a
    // reference, which the dlclose below returns.
    void* probe = dlopen(m.path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!probe) return false;
    dlclose(probe);
    return true;
}

// The handle of the module at path, made on first sight. Entries of modules
// that have gone are dropped, so a module loaded again gets a new handle.
HMODULE HandleFor(const std::string& path) {
    for (auto it = S().modules.begin(); it != S().modules.end();) {
        if (it->second.path == path) {
            if (IsLoaded(it->second)) return it->first;
            it = S().modules.erase(it);
        } else {
            ++it;
        }
    }
    HMODULE h = detail::NewHandle();
    S().modules[h] = Module{path, {}};
    return h;
}

std::string OwnFolder() {
    Dl_info info{};
    // The function looks up its own address to learn which shared object holds this code.
    if (!dladdr(reinterpret_cast<const void*>(&OwnFolder), &info) || !info.dli_fname) return ".";
    std::string p = info.dli_fname;
    auto slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

// Finds the entry of a handle and drops it if the loader has since unloaded the module, so a stale
// handle fails like an unknown one.
Module* Live(HMODULE h) {
    auto it = S().modules.find(h);
    if (it == S().modules.end()) return nullptr;
    if (!IsLoaded(it->second)) {
        S().modules.erase(it);
        return nullptr;
    }
    return &it->second;
}

}  // namespace

// "X.DLL" stands for the shared object "libX.so", found among the loaded objects without loading it.
HMODULE GetModuleHandle(const char* name) {
    if (!name) return HandleFor(ProgramPath());
    std::string so = SharedObjectName(name);
    void* dl = dlopen(so.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!dl) {
        // A module loaded from a folder of its own is known by its file name.
        for (auto& [h, m] : S().modules) {
            auto slash = m.path.rfind('/');
            if (m.path.substr(slash == std::string::npos ? 0 : slash + 1) == so && IsLoaded(m)) return h;
        }
        return 0;
    }
    std::string path = PathOf(dl);
    dlclose(dl);
    return HandleFor(path);
}

// "X.DLL" stands for "libX.so", looked for first in the folders named and beside the process's own modules.
HMODULE LoadLibrary(const char* name) {
    if (!name || !*name) return 0;
    std::string so = SharedObjectName(name);
    void* dl = nullptr;
    if (so.find('/') == std::string::npos) {
        // Works on a copy, so the own folder is added for this search alone and comes after the
        // registered ones.
        std::vector<std::string> folders = S().folders;
        folders.push_back(OwnFolder());  // the modules of the process lie together
        for (const auto& folder : folders)
            if ((dl = dlopen((folder + "/" + so).c_str(), RTLD_NOW | RTLD_LOCAL))) break;
    }
    if (!dl) dl = dlopen(so.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) return 0;
    HMODULE h = HandleFor(PathOf(dl));
    S().modules[h].loads.push_back(dl);
    return h;
}

BOOL FreeLibrary(HMODULE h) {
    auto it = S().modules.find(h);
    if (it == S().modules.end() || it->second.loads.empty()) return FALSE;
    // The table is brought up to date before dlclose, because unloading can run the module's own
    // exit code, which may call back into these functions.
    void* dl = it->second.loads.back();
    it->second.loads.pop_back();
    if (it->second.loads.empty()) S().modules.erase(it);
    dlclose(dl);
    return TRUE;
}

void* GetProcAddress(HMODULE h, const char* name) {
    Module* m = Live(h);
    if (!m || !name) return nullptr;
    void* dl = m->path == ProgramPath() ? dlopen(nullptr, RTLD_LAZY) : dlopen(m->path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!dl) return nullptr;
    void* sym = dlsym(dl, name);
    // Closing gives back just the reference taken here. The symbol stays valid for as long as the
    // module itself stays loaded.
    dlclose(dl);
    return sym;
}

DWORD GetModuleFileName(HMODULE h, char* buffer, DWORD size) {
    Module* m = Live(h);
    if (!m || !buffer || size == 0) return 0;
    // One byte is kept for the terminator: a path of 10 characters with size 5 stores 4 characters
    // and returns 4.
    DWORD n = static_cast<DWORD>(std::min<size_t>(m->path.size(), size - 1));
    std::memcpy(buffer, m->path.data(), n);
    buffer[n] = 0;
    return n;
}

HMODULE GetModuleHandleFromAddress(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return 0;
    void* dl = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    // The loader may know the main program by a name it cannot reopen as a library, so a failure
    // here is taken to mean the program.
    if (!dl) return HandleFor(ProgramPath());
    std::string path = PathOf(dl);
    dlclose(dl);
    return HandleFor(path);
}

void Stub_AddModuleSearchFolder(const std::string& folder) {
    if (std::find(S().folders.begin(), S().folders.end(), folder) == S().folders.end()) S().folders.push_back(folder);
}

}  // namespace win
