// The online program's version text.
#pragma once

constexpr char VersionText[] = "1.8";
