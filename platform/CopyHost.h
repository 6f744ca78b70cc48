#pragma once
// What the copy service asks of the program around it, as the facade
// answers it: the services' own copy service is made with it, and so is a
// copy service of other file operations or timings on the same facade.
#include "platform/copy/CopyService.h"

class HPlatformInterface;

// The copy service's view of the program: the journal of the current
// download, and the facade's version file, error log and archive names.
CopyService::Host copyHostOf(HPlatformInterface* facade);
