// The handlers of the commands that run in the calling process. Each gets the
// stores, the command's parameters and its output text (empty on entry) and
// returns the result code.
#pragma once

#include <cstdint>
#include <string>

#include "engine/parameters.h"
#include "engine/stores.h"

namespace zelvo {

// User profile.
int32_t UpdateUser(Stores& stores, const ParameterMap& parameters, std::u16string* output);
int32_t GetValue(Stores& stores, const ParameterMap& parameters, std::u16string* output);
int32_t DeleteUser(Stores& stores, const ParameterMap& parameters, std::u16string* output);

// Application data.
int32_t AddData(Stores& stores, const ParameterMap& parameters, std::u16string* output);
int32_t DeleteData(Stores& stores, const ParameterMap& parameters, std::u16string* output);
int32_t GetData(Stores& stores, const ParameterMap& parameters, std::u16string* output);
// Reloads the data store from its file, merging; always 0.
int32_t Rebuild(Stores& stores, const ParameterMap& parameters, std::u16string* output);

}  // namespace zelvo
