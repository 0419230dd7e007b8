#pragma once
// The free-coin panel: four offers that pay once enough rewarded videos have
// been watched for them. Shared by the main menu and the garage.
namespace skyramp {

class Object;

// Returns the panel's object (inactive).
Object& BuildFreeCoinsScreen(Object& canvas);

}  // namespace skyramp
