#pragma once
// Implemented by the source the build generates from the front end's dist/ folder.
#include <zolt/app/embedded_assets.hpp>

namespace zolt::app {

FrontEndTable embedded_front_end_table();

}  // namespace zolt::app
