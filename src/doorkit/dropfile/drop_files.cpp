#include "doorkit/dropfile/drop_files.h"
#include "doorkit/unfinished.h"
namespace lintrove {
std::optional<DropFileKind> DropFileKindForPath(std::string_view) { LINTROVE_UNFINISHED("DropFileKindForPath"); }
void ReadDropFile(Door&, DropFileKind) { LINTROVE_UNFINISHED("ReadDropFile"); }
WriteOutcome WriteDropFile(Door&) { LINTROVE_UNFINISHED("WriteDropFile"); }
}  // namespace lintrove
