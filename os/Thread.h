#pragma once

namespace os {

// Kernel id of the calling thread, as shown by tools such as top and gdb.
long currentThreadId();

} // namespace os
