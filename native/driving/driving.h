/* Vehicle-dynamics model with a plain C interface.
 *
 * One opaque handle per car. The caller sets the car up once with an EngineParam record and
 * then, once per physics step, passes the EngineInout record: inputs, body state and the
 * result of one ground ray per wheel go in; engine state, body velocity and per-wheel forces
 * come back in the same record. The records have fixed little-endian layouts with naturally
 * aligned 32-bit fields; every field's offset is pinned by the layout test.
 *
 * Units: metres, seconds, kilograms, newtons, newton metres; engine speeds in rpm, wheel spin
 * in radians per second, steering and camber angles in degrees; power in kilowatts.
 * Frames: world vectors are in the engine's world frame (+Y up, gravity 9.81 m/s^2 down);
 * EngineInout.velocity comes back in the car's local frame.
 *
 * The library keeps no global state and starts no threads; instances are independent and
 * each call is deterministic for the same inputs. Every float written back is finite.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define DRIVING_API __declspec(dllexport)
#else
#define DRIVING_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
namespace driving {
extern "C" {
#endif

/* One byte: 0 is false, any other value true. The library writes back 0 or 1. */
typedef uint8_t DrivingBool;

typedef struct DrivingVector3 {
  float x, y, z;
} DrivingVector3;

/* Rotation as a unit quaternion; a zero or non-finite one reads as the identity. */
typedef struct DrivingQuaternion {
  float x, y, z, w;
} DrivingQuaternion;

/* Values of the int-sized enumeration fields. */
enum DrivingWheelPos {
  DRIVING_WHEEL_FRONT_LEFT = 0,
  DRIVING_WHEEL_FRONT_RIGHT = 1,
  DRIVING_WHEEL_REAR_LEFT = 2,
  DRIVING_WHEEL_REAR_RIGHT = 3
};

enum DrivingTireType {
  DRIVING_TIRE_COMPETITION_FRONT = 0,
  DRIVING_TIRE_COMPETITION_REAR = 1,
  DRIVING_TIRE_SUPERSPORT_FRONT = 2,
  DRIVING_TIRE_SUPERSPORT_REAR = 3,
  DRIVING_TIRE_SPORT_FRONT = 4,
  DRIVING_TIRE_SPORT_REAR = 5,
  DRIVING_TIRE_TOURING_FRONT = 6,
  DRIVING_TIRE_TOURING_REAR = 7,
  DRIVING_TIRE_OFFROAD_FRONT = 8,
  DRIVING_TIRE_OFFROAD_REAR = 9,
  DRIVING_TIRE_TRUCK_FRONT = 10,
  DRIVING_TIRE_TRUCK_REAR = 11
};

enum DrivingSurfaceType {
  DRIVING_SURFACE_TRACK = 0,
  DRIVING_SURFACE_GRASS = 1,
  DRIVING_SURFACE_SAND = 2,
  DRIVING_SURFACE_OFFROAD = 3,
  DRIVING_SURFACE_OIL = 4
};

enum DrivingController {
  DRIVING_CONTROLLER_AXIS = 0,
  DRIVING_CONTROLLER_EXTERNAL = 1,
  DRIVING_CONTROLLER_TRANSMIT = 2,
  DRIVING_CONTROLLER_LOCKAXIS = 3,
  DRIVING_CONTROLLER_AUTO = 4
};

enum DrivingTransmission {
  DRIVING_TRANSMISSION_RWD = 0,
  DRIVING_TRANSMISSION_FWD = 1,
  DRIVING_TRANSMISSION_AWD = 2,
  DRIVING_TRANSMISSION_XWD = 3
};

/* Automatic lever positions (EngineInout.auto_gear). */
enum DrivingAutoGear {
  DRIVING_AUTO_GEAR_X = 0,
  DRIVING_AUTO_GEAR_P = 1,
  DRIVING_AUTO_GEAR_R = 2,
  DRIVING_AUTO_GEAR_N = 3,
  DRIVING_AUTO_GEAR_D = 4,
  DRIVING_AUTO_GEAR_L = 5,
  DRIVING_AUTO_GEAR_S = 6
};

/* Fixed element counts of the arrays inside the records. */
enum {
  DRIVING_WHEELS_PER_AXLE = 2,
  DRIVING_OTHER_AXLES = 2,
  DRIVING_GEAR_COUNT = 7,
  DRIVING_WHEEL_COUNT = 4
};

/* One wheel's set-up values (40 bytes). */
typedef struct WheelParam {
  int32_t wheel_pos;               /* DrivingWheelPos */
  DrivingBool tirePressureEnabled; /* pressure deviation changes grip and rolling friction */
  uint8_t padding_[3];
  float mass;      /* kg; wheel and tyre */
  float width;     /* m */
  float radius;    /* m; unloaded rolling radius */
  float rimRadius; /* m; below this ground distance the rim scrapes */
  float localScale;
  DrivingVector3 up; /* world up of the wheel node at set-up */
} WheelParam;

/* One axle's set-up values (148 bytes). */
typedef struct AxleParam {
  DrivingBool powered;
  uint8_t padding_[3];
  float maxSteeringAngle; /* degrees at full steering input, centre line of the axle */
  float antiRollBarRate;  /* N/m of compression difference */
  float suspensionTravel; /* m */
  float suspensionRate;   /* N/m */
  float bumpRate;         /* N s/m while compressing */
  float reboundRate;      /* N s/m while extending */
  float fastBumpFactor;   /* damping slope factor above 0.2 m/s */
  float fastReboundFactor;
  float brakeFrictionTorque;     /* N m per wheel at full brake */
  float handbrakeFrictionTorque; /* N m per wheel at full handbrake */
  float forwardGripFactor;
  float sidewaysGripFactor;
  float camber; /* degrees; visual only */
  float tiresPressure;
  float optimalTiresPressure;
  int32_t tireType;                           /* DrivingTireType */
  WheelParam wheels[DRIVING_WHEELS_PER_AXLE]; /* left, right */
} AxleParam;

/* The car's set-up values (732 bytes). Invalid numbers are replaced by safe defaults. */
typedef struct EngineParam {
  DrivingBool canStall;
  DrivingBool automatic;
  DrivingBool revLimiter;
  DrivingBool enableForceFeedback;
  DrivingBool powerOnStart;
  uint8_t padding_[3];
  float maxPower;                  /* kW */
  float maxPowerRPM;               /* rpm */
  float maxTorque;                 /* N m */
  float maxTorqueRPM;              /* rpm */
  float minRPM;                    /* idle speed held by the governor */
  float maxRPM;                    /* fuel cut (and rev limiter) speed */
  float handbrakeThreshold;        /* handbrake input above which the handbrake acts */
  float rpmThreshold;              /* a running engine below this speed stalls */
  float engineInertia;             /* kg m^2 */
  float engineFrictionFactor;      /* friction torque as a fraction of maxTorque */
  float drivetrainInertia;         /* kg m^2 at the gearbox input */
  float differentialLock;          /* 0 open .. 1 locked */
  float frontRearBrakeBalance;     /* front share 0..1 (exclusive); other values: both full */
  float frontRearHandBrakeBalance; /* same rule */
  float revLimiterTime;
  float fixedDeltaTime;  /* s; written back after validation */
  float finalDriveRatio; /* written back after validation */
  float airDensity;
  float minClutchPos; /* automatic gearbox: clutch engagement at idle (creep) */
  float bodyMass;     /* kg */
  int32_t otherAxelCount;
  DrivingVector3 centerPos; /* centre of mass in the car's local frame */
  int32_t controller;       /* DrivingController */
  int32_t transmission;     /* DrivingTransmission */
  AxleParam frontAxle;
  AxleParam rearAxle;
  AxleParam otherAxles[DRIVING_OTHER_AXLES]; /* ignored */
  float gearRatios[DRIVING_GEAR_COUNT];      /* by gear index; 0 is neutral, negative reverse */
} EngineParam;

/* One wheel's per-step values (180 bytes). "in": written by the caller before the step;
 * "out": written by the library. */
typedef struct WheelInout {
  DrivingBool hitOnGround;       /* in */
  DrivingBool findMaterial;      /* in */
  DrivingBool rimScraping;       /* out */
  DrivingBool tirePuncture;      /* unused */
  float brake;                   /* out: brake acting, 0..1 */
  float handbrake;               /* out: handbrake acting, 0..1 */
  float compression;             /* out: m, 0 .. suspension travel */
  float radiusLoaded;            /* in/out: m; the ray is suspension travel + this long */
  float lateralSlip;             /* out: slip angle, radians */
  float longitudinalSlip;        /* out: slip ratio */
  float angularVelocity;         /* in/out: wheel spin, rad/s, positive rolling forward */
  float wheelTireVelo;           /* out: tyre surface speed, m/s */
  float hitDistance;             /* in: m from the wheel node along minus its up */
  float slipVelo;                /* out: contact slip speed, m/s */
  float bumpStopForce;           /* out: N along the wheel's up, applied at pos */
  float forwardTorque;           /* out: N m about the wheel's forward axis (always 0) */
  float gripMaterial;            /* in: surface grip factor */
  float rollingFriction;         /* in: rolling resistance coefficient */
  float staticFriction;          /* in: standstill friction coefficient */
  int32_t surfaceType;           /* in: DrivingSurfaceType */
  DrivingVector3 groundNormal;   /* in */
  DrivingVector3 pos;            /* in: wheel node, world */
  DrivingQuaternion rotation;    /* in: wheel node, world */
  DrivingVector3 wheelVelo;      /* in: body velocity at pos, world */
  DrivingVector3 modelPos;       /* in: wheel model, world */
  DrivingVector3 pureRoadForce;  /* out: tyre force before the grip limit, N, wheel frame
                                    (x forward, y right, z normal load) */
  DrivingVector3 finalRoadForce; /* out: N, world, applied at modelPos */
  DrivingVector3 gravityForward; /* out: N, world, standstill holding along the wheel */
  DrivingVector3 gravitylateral; /* out: N, world, standstill holding across the wheel */
} WheelInout;

/* The car's per-step record (876 bytes). */
typedef struct EngineInout {
  DrivingBool startingEngine;      /* in: start requested; cleared when the request is taken */
  DrivingBool stoppingEngine;      /* in */
  DrivingBool enginePowerOn;       /* in/out */
  DrivingBool enableAutoFire;      /* in; unused */
  DrivingBool startEngineSucceed;  /* in/out */
  DrivingBool revLimiterTriggered; /* out */
  DrivingBool revLimiterReleased;  /* out: always 0 */
  DrivingBool sloping_state;       /* in; unused */
  DrivingBool shiftTriggered;      /* out: set on a gear change, cleared by the caller */
  DrivingBool soundPlayed;         /* in; unused */
  DrivingBool espTriggered;        /* out: always 0 */
  DrivingBool tcsTriggered;        /* out: always 0 */
  DrivingBool absTriggered;        /* out */
  DrivingBool gearShifting;        /* out: always 0 */
  uint8_t padding_[2];
  int32_t auto_gear;   /* in: DrivingAutoGear */
  int32_t gear;        /* in/out: engaged gear index */
  int32_t targetGear;  /* in: manual gearbox request */
  int32_t constraints; /* in/out: passed through */
  int32_t deviceType;
  float idlethrottle; /* out: governor throttle */
  float unscaledTime;
  float time;
  float deltaTime;         /* in: s; fixedDeltaTime when not usable */
  float rpm;               /* in/out */
  float ratio;             /* out: overall ratio of the engaged gear */
  float velo;              /* in/out: planar speed, m/s */
  float wheelTireVelo;     /* out: mean tyre speed of the driven wheels, m/s */
  float clutchPoint;       /* in: bite point as pedal input; torque sets in as the pedal rises past it */
  float clutchPos;         /* in/out: 1 engaged; kept for a manual box (its torque follows pedal and
                              bite point), written by the automatic one */
  float steerInput;        /* in: -1..1, positive right */
  float clutchInput;       /* in: pedal 0..1, 1 pressed */
  float brakeInput;        /* in: 0..1 */
  float handbrake;         /* in: 0..1 */
  float throttleInput;     /* in: 0..1 */
  float dragForce;         /* in/out: passed through */
  float differentialSpeed; /* out: rad/s of the differential carrier */
  DrivingVector3 local_euler;
  DrivingVector3 position;                     /* in: car node, world */
  DrivingVector3 velocity;                     /* in: world; out: car local frame */
  DrivingQuaternion rotation;                  /* in: car node, world */
  WheelInout wheel_inout[DRIVING_WHEEL_COUNT]; /* FL, FR, RL, RR */
} EngineInout;

/// Creates a vehicle; returns its handle, or null when out of memory.
DRIVING_API void* InstantiateVehicle(void);

/// Sets the vehicle up (again) from `param` and writes the validated values back into it;
/// a null handle or record does nothing.
DRIVING_API void SetupVehicle(void* handle, EngineParam* param);

/// Advances the vehicle by one physics step, results written into `inout`; returns 1, or 0
/// (record untouched) for a null or unknown handle, a null record or a vehicle not set up.
DRIVING_API int32_t UpdateVehicle(void* handle, EngineInout* inout);

/// Destroys the vehicle, after which the handle is invalid; returns 1, or 0 for null.
DRIVING_API int32_t DestroyVehicle(void* handle);

#ifdef __cplusplus
} /* extern "C" */
} /* namespace driving */
#define DRIVING_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define DRIVING_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

#ifdef __cplusplus
#define DRIVING_RECORD(name) driving::name
#else
#define DRIVING_RECORD(name) name
#endif
DRIVING_STATIC_ASSERT(sizeof(DRIVING_RECORD(WheelParam)) == 40, "WheelParam is 40 bytes");
DRIVING_STATIC_ASSERT(sizeof(DRIVING_RECORD(AxleParam)) == 148, "AxleParam is 148 bytes");
DRIVING_STATIC_ASSERT(sizeof(DRIVING_RECORD(EngineParam)) == 732, "EngineParam is 732 bytes");
DRIVING_STATIC_ASSERT(sizeof(DRIVING_RECORD(WheelInout)) == 180, "WheelInout is 180 bytes");
DRIVING_STATIC_ASSERT(sizeof(DRIVING_RECORD(EngineInout)) == 876, "EngineInout is 876 bytes");
#undef DRIVING_RECORD
#undef DRIVING_STATIC_ASSERT
