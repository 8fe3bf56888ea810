/*
 * Builds a ring's record select by appending the id as decimal text.
 */
#include "platform/db_schema.h"

namespace schema {

std::string recordQuery(const Ring& ring, int32_t id)
{
    return std::string(ring.recordQueryHead) + std::to_string(id);
}

} // namespace schema
