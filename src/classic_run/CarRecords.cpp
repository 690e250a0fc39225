/*
 * Fills the inherited stats through the base type's parser; CarRecords adds no fields.
 */
#include "classic_run/CarRecords.hpp"

namespace rr {

CarRecords CarRecords::FromJson(JsonReader& reader) {
    CarRecords records;
    static_cast<S_CarDescription&>(records) = S_CarDescription::FromJson(reader);
    return records;
}

}  // namespace rr
