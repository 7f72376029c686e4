#pragma once
// A drivable vehicle as the game sees it: forward speed, engine revolutions, gear, transmission and lights,
// with a plain bicycle model that turns the player's throttle, brake and steering into the velocity of the
// rigid body on the same object and a turn about the vertical axis. It knows flat ground only: no grip, no
// weight transfer, no collisions.
#include "engine/reflection.h"

namespace engine {

class RigidBody;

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

class VehicleController : public Behaviour {
 public:
  // Metres per second, metres per second squared, degrees and metres.
  float maxSpeed = 45;
  float maxReverseSpeed = 8;
  float acceleration = 6;
  float brakeDeceleration = 12;
  float reverseAcceleration = 3;
  // Slowing with neither pedal pressed.
  float coastDeceleration = 1.5f;
  float maxSteerAngle = 35;
  // The steering lock halves at this speed, so that the car stays controllable when fast.
  float steerFalloffSpeed = 10;
  float wheelBase = 2.7f;
  float idleRpm = 800;
  float maxRpm = 7000;
  int gearCount = 6;
  // Off for a vehicle the player is not driving; a vehicle changer turns it on for its current vehicle only.
  bool inputEnabled = true;
  bool lowBeam = false;

  float forwardSpeedMps() const;
  float engineRpm() const { return rpm_; }
  // -1 reverse, 0 standing, 1 and up the forward gears.
  int gear() const { return gear_; }
  bool lowBeamOn() const { return lowBeam; }
  bool brakeLightsOn() const { return brakeLights_; }
  bool reverseLightsOn() const { return gear_ < 0; }
  // What is left of the nitrous bottle, 0..1.
  float nitrousRemaining() const { return nitrous_; }
  TransmissionType transmission() const { return transmission_; }
  void setTransmission(TransmissionType t) { transmission_ = t; }

  // The player's input this step: the "Throttle", "Brake" and "Steering" axes, or W/S/A/D and the arrows
  // when an axis reads 0.
  DriveInput readPlayerInput() const;
  // What a driver other than the player asks for; used on every fixed step while inputEnabled is off, until
  // it is set again.
  void setDriveInput(const DriveInput& in) { driveInput_ = in; }
  const DriveInput& driveInput() const { return driveInput_; }
  // One step of the model; public so that a test can drive without the input.
  void drive(const DriveInput& in, float dt);

  void onFixedStep() override;
  static void reflect(ClassBuilder<VehicleController>& c);

 private:
  RigidBody* body() const;
  void updatePowertrain(float speed);

  TransmissionType transmission_ = TransmissionType::Automatic;
  DriveInput driveInput_;
  bool brakeLights_ = false;
  float nitrous_ = 1;
  float rpm_ = 0;
  int gear_ = 0;
  // Set while a brake that began in forward motion is held: the car then stays stopped instead of reversing.
  bool brakeHolds_ = false;
};

}  // namespace engine
