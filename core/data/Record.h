#pragma once

#include <tuple>

#include "core/data/Item.h"

namespace Core::Data {

// Base of the concrete records: their JSON form comes from one field list, `Derived::Fields()`, a
// constexpr tuple of Field entries in file order after `name`, which every record writes first.
template <class Derived>
class Record : public Item {
public:
    void WriteJson(Json& out) const override {
        static constexpr auto fields = std::tuple_cat(Item::Fields(), Derived::Fields());
        JsonFields::WriteFields(out, static_cast<const Derived&>(*this), fields);
    }

    void ReadJson(const Json& in) override {
        static constexpr auto fields = std::tuple_cat(Item::Fields(), Derived::Fields());
        JsonFields::ReadFields(in, static_cast<Derived&>(*this), fields);
    }
};

}  // namespace Core::Data
