// A car file: the reader takes it or refuses it with one line; a car it takes can be asked
// whether it drives and where its lofted body stands.
#include "fuzz/FuzzData.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"
#include "vehicle/CarBodyMesh.hpp"

RR_FUZZ_TARGET(car_file) {
    rr::fuzz::FuzzData data;
    const std::string file = "cars/rookie.json";
    data.Plant(file, bytes);
    try {
        const auto car = rr::CarTemplate::Load(file);
        car->Drivable();
        if (car->shape.Lofted()) {
            const float front = car->shape.profile.front().x, back = car->shape.profile.back().x;
            for (int i = 0; i <= 8; ++i) rr::CarBodyMesh::SectionAt(*car, front + (back - front) * float(i) / 8.0f);
        }
    } catch (const rr::AssetError& e) {
        rr::fuzz::FuzzData::RequireOneLine(e, file);
    }
}
