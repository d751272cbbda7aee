#pragma once

#include <string>
#include <tuple>

#include "core/data/Field.h"
#include "core/data/JsonFields.h"

namespace Core::Data {

// Base of every catalogue record. Records are shared by reference (std::shared_ptr): an order refers
// to the very records of the catalogues it was drawn from. The concrete records derive through
// Record, which gives them their JSON form from their field list.
class Item {
public:
    virtual ~Item() = default;

    // The entry's name: shown to the player, and the link that finds an entry again after a reload.
    std::string name;

    // The members every record writes first.
    static constexpr auto Fields() { return std::tuple{Field{"name", &Item::name}}; }
    // Every member the record writes and reads; Record adds the derived record's own.
    static constexpr auto FileFields() { return Fields(); }

    // Appends the record's members in field order, name first.
    virtual void WriteJson(Json& out) const { JsonFields::WriteFields(out, *this, Fields()); }
    // Overwrites the fields present in `in`; throws JsonFormatError on a member of the wrong type or a
    // value its field's rule refuses.
    virtual void ReadJson(const Json& in) { JsonFields::ReadFields(in, *this, Fields()); }
    // Appends the JSON object WriteJson fills, as its compact text.
    virtual void WriteText(std::string& out) const { JsonFields::WriteFieldsText(out, *this, Fields()); }
};

}  // namespace Core::Data
