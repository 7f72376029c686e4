/*
 * Enters the behaviours of the driving part into the class registry, one add call per class,
 * pairing a C++ type with the text name it goes by there. Each text is spelled exactly as its
 * class, odd capitals included, so one search finds both. The calls stand alone: none uses the
 * result of another and none is conditional. Fields, methods and start order are given by a
 * class's own reflect function, not here.
 */
#include "engine/reflection.h"
#include "engine/world.h"
#include "game/driving/assign_to_parent_by_tag.h"
#include "game/driving/buy_house_trigger.h"
#include "game/driving/car_camera_controller.h"
#include "game/driving/car_spawner_old.h"
#include "game/driving/curved_slider.h"
#include "game/driving/dashboard_indicators.h"
#include "game/driving/game_menu_ui.h"
#include "game/driving/global_lighting_manager.h"
#include "game/driving/headlights_anim.h"
#include "game/driving/hud_vehicle_link.h"
#include "game/driving/interior_displays.h"
#include "game/driving/levels_activator.h"
#include "game/driving/map_path_renderer.h"
#include "game/driving/park_trigger.h"
#include "game/driving/parking_collision.h"
#include "game/driving/parking_level_script.h"
#include "game/driving/parking_manager.h"
#include "game/driving/parking_timer.h"
#include "game/driving/police_chase.h"
#include "game/driving/prefs_loader.h"
#include "game/driving/race.h"
#include "game/driving/rain_activator.h"
#include "game/driving/remote_prefab_loader.h"
#include "game/driving/scene_map_loader.h"
#include "game/driving/selected_vehicle_assigner.h"
#include "game/driving/set_to_interpolate.h"
#include "game/driving/sky_box_changer.h"
#include "game/driving/speed_chaser.h"
#include "game/driving/speed_trap.h"
#include "game/driving/sprite_billboard.h"
#include "game/driving/touch_controls.h"
#include "game/driving/transport_level_script.h"
#include "game/driving/transport_triggers.h"
#include "game/driving/transporting_manager.h"
#include "game/driving/trucks_assigner.h"
#include "game/driving/ui_loader.h"
#include "game/driving/veh_detector.h"
#include "game/driving/vehicle_assigner.h"
#include "game/driving/wheel_brake_script.h"
#include "game/game_classes.h"

namespace game {

// The template argument must name a declared type, so a new behaviour needs its header included
// above as well as a line here.
void registerDrivingClasses(engine::ClassRegistry& r) {
  r.add<SceneMapLoader>("SceneMapLoader");
  // LevelsActivator starts ahead of the spawners through the startOrder(-100) in its reflect
  // function, and GameMenuUI after them through 50; moving their lines in this list is no
  // substitute for those numbers.
  r.add<LevelsActivator>("LevelsActivator");
  r.add<VehDetector>("VehDetector");
  r.add<PrefsLoader>("PrefsLoader");
  r.add<CarSpawnerOld>("CarSpawnerOld");
  r.add<VehicleAssigner>("VehicleAssigner");
  r.add<SelectedVehicleAssigner>("SelectedVehicleAssigner");
  r.add<RemotePrefabLoader>("RemotePrefabLoader");
  r.add<VehSpawnerButton>("VehSpawnerButton");
  r.add<TrucksAssigner>("TrucksAssigner");
  r.add<SetToInterpolate>("SetToInterpolate");
  // GlobalLightingManager has an empty reflect function, so this entry brings a name and a type
  // but no fields.
  r.add<GlobalLightingManager>("GlobalLightingManager");
  r.add<UIloader>("UIloader");
  r.add<VehicleTypeLoader>("VehicleTypeLoader");
  r.add<ParkingManager>("ParkingManager");
  r.add<ParkTrigger>("ParkTrigger");
  r.add<ParkingLevelScript>("ParkingLevelScript");
  r.add<ParkingCollision>("ParkingCollision");
  r.add<GoForwardTrigger>("GoForwardTrigger");
  r.add<ParkingTimer>("ParkingTimer");
  r.add<TransportingManager>("TransportingManager");
  r.add<ParkTriggerTruck>("ParkTriggerTruck");
  r.add<TruckParkTrigger>("TruckParkTrigger");
  r.add<TransportLevelScript>("TransportLevelScript");
  r.add<MapPathRenderer>("MapPathRenderer");
  r.add<AssignToParentByTag>("AssignToParentByTag");
  r.add<CarCameraController>("CarCameraController");
  r.add<SetBikeCamera>("SetBikeCamera");
  r.add<SkyBoxChanger>("SkyBoxChanger");
  r.add<TimeSetSlider>("TimeSetSlider");
  r.add<WeatherSetToggle>("WeatherSetToggle");
  r.add<RainActivator>("RainActivator");
  r.add<RainObjScript>("RainObjScript");
  r.add<GameMenuUI>("GameMenuUI");
  r.add<CurvedSlider>("CurvedSlider");
  r.add<CurvedSliderKMH>("CurvedSliderKMH");
  r.add<SpeedTail>("SpeedTail");
  // The three cabin displays share one header, but InteriorGEAR and InteriorKMH read an
  // OldCarController while InteriorRPM reads a VehicleController, so one reference cannot feed
  // them all.
  r.add<InteriorGEAR>("InteriorGEAR");
  r.add<InteriorKMH>("InteriorKMH");
  r.add<InteriorRPM>("InteriorRPM");
  // RPMindicator makes the same threshold test as InteriorRPM, but on a UI image and with the car
  // taken from a dashboard display.
  r.add<RPMindicator>("RPMindicator");
  r.add<NOSslider>("NOSslider");
  r.add<HeadlightsAnim>("HeadlightsAnim");
  r.add<WheelBrakeScript>("WheelBrakeScript");
  r.add<FollowTargetPosition>("FollowTargetPosition");
  r.add<SpriteBillboard>("SpriteBillboard");
  r.add<TouchAxisButton>("TouchAxisButton");
  r.add<TouchSteeringWheel>("TouchSteeringWheel");
  // HudVehicleLink finds InteriorGEAR and InteriorKMH components by type below its own object and
  // fills in their vehicle, so a change to either class has to be checked against it.
  r.add<HudVehicleLink>("HudVehicleLink");
  r.add<PoliceChase>("PoliceChase");
  r.add<CountdownTimer>("CountdownTimer");
  r.add<PoliceTrigger>("PoliceTrigger");
  r.add<SpeedTriggerScript>("SpeedTriggerScript");
  r.add<PoliceTaxTrigger>("PoliceTaxTrigger");
  r.add<PoliceSirenAudio>("PoliceSirenAudio");
  r.add<SpeedChaser>("SpeedChaser");
  r.add<BuyHouseTrigger>("BuyHouseTrigger");
  r.add<RaceManagerScript>("RaceManagerScript");
  r.add<FinishLineScript>("FinishLineScript");
  r.add<CheckpointTrigger>("CheckpointTrigger");
  r.add<BotActivatorScript>("BotActivatorScript");
}

}  // namespace game
