#include "models/items/Order.h"

#include <string_view>
#include <unordered_map>

namespace Models::Items {

namespace {

// The distinct records of one member seen so far, by name.
template <class R>
class SharedRecords {
public:
    void Share(std::shared_ptr<const R>& record) {
        if (!record) {
            return;
        }
        std::vector<std::shared_ptr<const R>>& named = _byName[record->name];
        for (const auto& seen : named) {
            if (seen == record || Core::Data::JsonFields::SameTextFields(*seen, *record, R::FileFields())) {
                record = seen;
                return;
            }
        }
        named.push_back(record);
    }

private:
    // Keyed by the name of the first record of that name, which the vector keeps alive.
    std::unordered_map<std::string_view, std::vector<std::shared_ptr<const R>>> _byName;
};

}  // namespace

void ShareRecords(std::vector<std::shared_ptr<Order>>& orders) {
    SharedRecords<GemMaterial> gemMaterials;
    SharedRecords<GemShape> gemShapes;
    SharedRecords<JewelryMaterial> jewelryMaterials;
    SharedRecords<JewelryShape> jewelryShapes;
    SharedRecords<RawStoneShape> rawStoneShapes;
    for (const std::shared_ptr<Order>& order : orders) {
        if (!order) {
            continue;
        }
        gemMaterials.Share(order->gemMaterial);
        gemShapes.Share(order->gemShape);
        jewelryMaterials.Share(order->jewelryMaterial);
        jewelryShapes.Share(order->jewelryShape);
        rawStoneShapes.Share(order->rawStoneShape);
    }
}

}  // namespace Models::Items
