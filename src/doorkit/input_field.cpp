#include "doorkit/input_field.h"
#include "doorkit/unfinished.h"
namespace lintrove {
void InputField(Door&, std::int16_t, std::int32_t, std::int16_t, std::int16_t, std::int16_t, const std::string&,
                std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t) { LINTROVE_UNFINISHED("InputField"); }
void KeyCode(Door&, const std::string&) { LINTROVE_UNFINISHED("KeyCode"); }
void ClearInput(Door&, std::int16_t) { LINTROVE_UNFINISHED("ClearInput"); }
std::int32_t SecondsOfDay(Door&) { LINTROVE_UNFINISHED("SecondsOfDay"); }
void CheckTimeLimits(Door&, std::int32_t&) { LINTROVE_UNFINISHED("CheckTimeLimits"); }
}  // namespace lintrove
