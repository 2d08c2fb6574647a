#pragma once
// One message parsed by GMime turned into an unsaved item of the folder.

#include "platform/outlook/forward.h"

#include <gmime/gmime.h>

#include <string>

namespace outlook::detail {

// Makes GMime ready once per process.
void initMime();

// Raises 5 with the reason when the message is no usable message.
ItemPtr itemFromMessage(GMimeMessage* message, const FolderPtr& folder);

}  // namespace outlook::detail
