#pragma once

// The program's version, shown by the splash window and the About box.
inline constexpr const char* VersionProgramme = "2.08";
