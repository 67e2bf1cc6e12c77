#pragma once

// Every localised text constant (GenericStrings::kUntitled() and the rest),
// and the lookup and placeholder helpers they share.
#include "texts/textconstants.h"
#include "texts/textlookup.h"
