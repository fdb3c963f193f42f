// SPDX-License-Identifier: MIT
#include "app/online_seam.h"

namespace app {

OnlineSeam* onlineSeam = nullptr;
HeadlessOnlineMaker headlessOnlineMaker = nullptr;

}  // namespace app
