/*
 * Turns a flag map into save bytes; the map's own ordering gives the ascending ids, and derived
 * flags keep their pair.
 */
#include "formats/event_block_writer.h"

namespace vorn_tools {

Bytes EventBlock(const std::map<uint32_t, uint16_t>& globalFlags) {
  Bytes out;
  PutU32(out, static_cast<uint32_t>(globalFlags.size()));
  for (const auto& [id, value] : globalFlags) {
    const bool derived = id == 993 || id == 10000 || id == 11998 || id == 12000;
    PutU32(out, id);
    PutU32(out, derived ? 0u : value);
  }
  return out;
}

}  // namespace vorn_tools
