// The one object of the add-in that the router knows: it registers the
// module, receives every message through one callback and answers it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarnvell {

class TLockedMessage;
class TServerWindow;  // the document-window base, with the window classes

class TServerModule {
public:
    TServerModule() = default;
    virtual ~TServerModule();
    TServerModule(const TServerModule&) = delete;
    TServerModule& operator=(const TServerModule&) = delete;

    // Finds and binds the router, registers the module. Separate from the
    // constructor so that the module name of the derived class is used.
    void Start();

    virtual std::string GetModuleName() const { return "UnNamedModule"; }
    virtual int32_t HandleRouterMessage(uint32_t message);

    uint32_t NewMessage() const;
    int32_t SendRequest(int32_t id, uint32_t module, uint32_t window, std::string_view text, int32_t number) const;
    std::string SendRequestText(int32_t id, uint32_t module, uint32_t window, std::string_view text,
                                int32_t number) const;
    // The same request for answers of more fields: read sees the answered
    // record and the receiver's result. False, and read is not called, when
    // no message could be made or locked.
    using TAnswerReader = std::function<void(TLockedMessage& answer, int32_t result)>;
    bool SendRequestRecord(int32_t id, uint32_t module, uint32_t window, std::string_view text, int32_t number,
                           const TAnswerReader& read) const;

    // The module's document window with that handle, nil when there is none,
    // and the level of its document in the host's project hierarchy. Hooks
    // for the document windows: this base owns none yet.
    virtual TServerWindow* FindWindowByHandle(uint32_t handle) const;
    virtual void SetWindowDocumentLevel(TServerWindow* window, int32_t level);

    uint32_t ModuleHandle = 0;

protected:
    void RegisterWithRouter();
    void DeRegisterFromRouter();
};

class TZibboSrvServerModule : public TServerModule {
public:
    std::string GetModuleName() const override { return "TarnVell"; }
};

extern TServerModule* ServerModule;

int32_t RouterCallback(uint32_t message);
void InitServerModule();
void DoneServerModule();

}  // namespace tarnvell
