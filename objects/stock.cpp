#include "objects/stock.h"

namespace sk {

void fillStockOneSex(World& world) {
    for (int32_t& count : world.stock.counts) {
        count = STOCK_CAP;
    }
}

}  // namespace sk
