#pragma once
// The bytes that end lines and maps, as the line files look for them.

namespace mpremark {

constexpr char Lf = '\n';
constexpr char Cr = '\r';
// Ctrl-Z, which a map compiler reads as the end of the file.
constexpr char CtrlZ = 26;

}  // namespace mpremark
