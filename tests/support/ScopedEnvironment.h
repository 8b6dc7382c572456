#pragma once
// An environment variable set for the life of a scope, then put back as it
// was (set to its old value, or unset).

#include <cstdlib>
#include <optional>
#include <string>

namespace mpremark::test {

class TScopedEnvironment {
public:
    TScopedEnvironment(const std::string& name, const std::string& value) : Name_(name)
    {
        if (const char* old = std::getenv(name.c_str()))
            Old_ = old;
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~TScopedEnvironment()
    {
        if (Old_)
            ::setenv(Name_.c_str(), Old_->c_str(), 1);
        else
            ::unsetenv(Name_.c_str());
    }
    TScopedEnvironment(const TScopedEnvironment&) = delete;
    TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

private:
    std::string Name_;
    std::optional<std::string> Old_;
};

}  // namespace mpremark::test
