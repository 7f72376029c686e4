#pragma once
// A drivable vehicle on the physics: wheels found by name among its children ("WheelFL", "WheelFR",
// "WheelRL", "WheelRR"; a motorcycle "WheelF", "WheelR") cast rays for their suspension and hold the road
// with a grip limited by their load; an engine with a torque curve and revolutions drives them through a
// gearbox; brakes, a handbrake on the rear wheels, steering whose lock narrows with speed, nitrous, lights.
// A motorcycle is held upright and leans into its turns. A trailer has no engine and takes no input: its
// rear wheels ("WheelRL", "WheelRR") roll freely and hold the side, and a joint to its truck carries its
// front. The visual wheels spin and steer, and the child "Body" rolls and pitches a little with the load.
//
// The player's input drives it while inputEnabled is on; otherwise the input a driver set with
// setDriveInput does, every fixed step until set again.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/physics.h"
#include "engine/reflection_fwd.h"

namespace engine {

enum class TransmissionType {
  Manual = 0,
  Automatic = 1,
  AutomaticSequential = 2,
  ContinuouslyVariable = 3,
  External = 4
};

// What the vehicle is asked to do in one fixed step, each in 0..1 (steering -1 left .. 1 right).
struct DriveInput {
  float throttle = 0;
  float brake = 0;
  float steering = 0;
  float handbrake = 0;
  // Burns nitrous while above 0 and some is left.
  float nitrous = 0;
};

class VehicleController : public Behaviour, public PhysicsAction {
 public:
  // Engine: newton metres, horse power, revolutions per minute.
  float maxTorque = 400;
  float horsePower = 300;
  float idleRpm = 800;
  float maxRpm = 7000;
  float peakTorqueRpm = 4200;
  // Gearbox: ratios fall evenly (geometrically) from first to top gear.
  int gearCount = 6;
  float firstGearRatio = 3.6f;
  float topGearRatio = 0.78f;
  float reverseGearRatio = 3.3f;
  float finalDrive = 3.4f;
  float shiftUpRpm = 6200;
  float shiftDownRpm = 2600;
  // Seconds between two shifts of the sequential box.
  float shiftTime = 0.25f;
  // Newton metres on each axle; the handbrake works on the rear wheels.
  float brakeTorque = 2500;
  float handbrakeTorque = 3000;
  // Degrees; the lock halves at steerFalloffSpeed (m/s), so that the vehicle stays controllable when fast.
  float maxSteerAngle = 35;
  float steerFalloffSpeed = 12;
  // 0 rear wheels, 1 front wheels, 2 all wheels.
  int driveWheels = 0;
  // Wheels and suspension (metres); the suspension lifts the body rideHeight above where the template draws
  // it, so that the body clears the road while the wheels stand on it. Stiffness 0 takes one that sinks the
  // standing vehicle by suspensionSag.
  // 0 takes each wheel's radius from its height above the vehicle's origin in the template (its ground).
  float wheelRadius = 0;
  float suspensionTravel = 0.25f;
  float suspensionSag = 0.06f;
  float springStiffness = 0;
  float dampingRatio = 0.45f;
  float rideHeight = 0.12f;
  // Tyre grip (friction coefficient) and the drag that sets the top speed (newtons per (m/s)²).
  float grip = 1.1f;
  float drag = 0.4f;
  float rollingResistance = 0.015f;
  // Extra torque while burning nitrous, and how long a full bottle lasts (seconds).
  float nitrousBoost = 0.6f;
  float nitrousDuration = 6;
  // Degrees a motorcycle leans at most.
  float maxLean = 35;
  // Off for a vehicle the player is not driving; a vehicle changer turns it on for its current vehicle only.
  bool inputEnabled = true;
  // Pulled, never driven: vehicle changers leave it out of their lists.
  bool trailer = false;
  bool lowBeam = false;

  float forwardSpeedMps() const;
  float engineRpm() const { return rpm_; }
  // -1 reverse, 0 neutral, 1 and up the forward gears.
  int gear() const { return gear_; }
  bool lowBeamOn() const { return lowBeam; }
  bool brakeLightsOn() const { return brakeLights_; }
  bool reverseLightsOn() const { return gear_ < 0; }
  // What is left of the nitrous bottle, 0..1.
  float nitrousRemaining() const { return nitrous_; }
  TransmissionType transmission() const { return transmission_; }
  void setTransmission(TransmissionType t) { transmission_ = t; }
  // Manual and external boxes: the driver's or code's gear change (-1 reverse .. gearCount).
  void shiftUp();
  void shiftDown();
  void setGear(int g);
  // For code that drives the readings itself (a stand-in without wheels, a test); a simulated vehicle works
  // its revolutions out again at its next step.
  void setEngineRpm(float rpm) { rpm_ = rpm; }
  // 0..1 this step: throttle as the engine took it, how much the tyres slid, how hard the body was hit.
  float throttleLevel() const { return throttle_; }
  float tyreSlip() const { return slip_; }
  float impact() const { return impact_; }
  // Contacts so far (a run of steps with an impact counts once) and the strongest impact of the latest one,
  // so that code looking once a frame misses no contact that came and went between two frames.
  uint64_t contactCount() const { return contacts_; }
  float lastContactImpact() const { return lastContact_; }
  // For code that drives the readings itself, as setEngineRpm: throttle, tyre slip and impact as a step
  // leaves them.
  void setReadings(float throttle, float slip, float impact);
  bool isMotorcycle() const { return bike_; }
  size_t wheelCount() const { return wheels_.size(); }
  // How many wheels touch the ground.
  int wheelsOnGround() const;

  // The player's input this step: the "Throttle", "Brake", "Steering" and "Handbrake" axes, or W/S/A/D, the
  // arrows, Space for the handbrake and Left Shift for nitrous when an axis reads 0.
  DriveInput readPlayerInput() const;
  // What a driver other than the player asks for; used on every fixed step while inputEnabled is off, until
  // it is set again.
  void setDriveInput(const DriveInput& in) { driveInput_ = in; }
  const DriveInput& driveInput() const { return driveInput_; }

  // Empty when the vehicle can be simulated, else why not (no wheels, a wheel data value out of range).
  std::string invalidReason() const;

  void onStart() override;
  void onFixedStep() override;
  void onFrame() override;
  void beforePhysicsStep(float dt) override;
  static void reflect(ClassBuilder<VehicleController>& c);

 private:
  struct Wheel {
    Ref<SceneObject> visual;
    Vec3 rest;  // the visual's local position as the template draws it
    float radius = 0.34f;
    Quat restTurn;
    bool front = false;
    bool rear = false;
    bool left = false;
    bool contact = false;
    float compression = 0;
    float springLength = 0;
    float spin = 0;
    float steer = 0;
    float load = 0;
  };
  RigidBody* body() const;
  void findWheels();
  void updateGearbox(float speed, const DriveInput& in, float dt);
  void noteImpact(float impact);
  float engineTorque(float rpm) const;
  float gearRatio(int g) const;

  TransmissionType transmission_ = TransmissionType::Automatic;
  DriveInput driveInput_;
  DriveInput current_;
  std::vector<Wheel> wheels_;
  Ref<SceneObject> bodyVisual_;
  Quat bodyRestTurn_;
  bool wheelsSearched_ = false;
  bool bike_ = false;
  bool reported_ = false;
  float rpm_ = 0;
  float rpmRatio_ = 0;
  float radius_ = 0.34f;
  float wheelBase_ = 2.7f;
  int gear_ = 0;
  float shiftTimer_ = 0;
  bool brakeLights_ = false;
  float nitrous_ = 1;
  float throttle_ = 0;
  float slip_ = 0;
  float impact_ = 0;
  uint64_t contacts_ = 0;
  float lastContact_ = 0;
  float lean_ = 0;
  float pitch_ = 0, roll_ = 0;
  Vec3 lastVelocity_;
  // Set while a brake that began in forward motion is held: the vehicle then stays stopped instead of
  // reversing.
  bool brakeHolds_ = false;
};

}  // namespace engine
