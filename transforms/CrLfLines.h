#pragma once
// Lines written each with CR LF, read back from blocks of bytes cut
// anywhere: every line is handed out without its CR LF, exactly as it was
// written, empty lines and leading blanks included. Only a line that holds an
// LF itself cannot come back as it was.

#include <cstring>
#include <string>
#include <string_view>

namespace mpremark {

class TCrLfLines {
public:
    // Hands take every line that ends in this block, in order.
    template <class TTake>
    void Feed(std::string_view block, TTake&& take)
    {
        const char* at = block.data();
        const char* const end = at + block.size();
        while (at != end) {
            const char* lf = static_cast<const char*>(std::memchr(at, '\n', end - at));
            if (!lf) {
                Partial_.append(at, end - at);
                return;
            }
            if (Partial_.empty()) {
                take(std::string_view(at, lf - at - 1));
            } else {
                Partial_.append(at, lf - at);
                Partial_.pop_back();
                take(std::string_view(Partial_));
                Partial_.clear();
            }
            at = lf + 1;
        }
    }

    // Whether a line was begun but not ended.
    bool InLine() const { return !Partial_.empty(); }

private:
    std::string Partial_;  // a line begun in an earlier block, to its CR
};

}  // namespace mpremark
