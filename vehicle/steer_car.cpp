/*
 * One unclamped angle, input times maxTurnAngle, both turns the wheel and scales the returned
 * vector.
 */
#include "vehicle/steer_car.h"

engine::Vec3 SteerCar::GetSteeringForces(float horizontal) {
  SteerAngle = maxTurnAngle * horizontal;
  frontWheel->SteerAngle(SteerAngle);
  return engine::Vec3(1.0f, 0.0f, 0.0f) * SteerAngle * moveForce;
}

void SteerCar::awake() { SteerAngle = 0.0f; }
