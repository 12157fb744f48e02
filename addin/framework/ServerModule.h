// The one object of the add-in that the router knows: it registers the
// module, receives every message through one callback and answers it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnvell {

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
