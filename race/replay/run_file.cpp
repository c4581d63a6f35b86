/*
 * Turns a run into one block of bytes and back. The encoder appends a signature, a version, the
 * header, grouped inputs, poses, the rig and a closing checksum; the decoder checks signature,
 * version and checksum first, then reads the sections in the same order. Writing and reading
 * functions mirror one another field by field, so a layout change has to be made on both sides.
 * The first error stops the reading, and the caller then gets its reason with an empty run.
 */
#include "race/replay/run_file.h"

#include <array>
#include <cmath>
#include <cstring>

#include "race/replay/frame_duration.h"

namespace replay {
namespace {

// The length is given because the text contains a zero byte; built from the literal alone, the
// view would end after "BKRUN".
constexpr std::string_view kMagic{"BKRUN\0\r\n", 8};
// Comes to 25 bytes and must match what writeInputs emits per group, because readInputs uses it to
// test a group count against the bytes left.
constexpr std::size_t kInputStepBytes = 6 * 4 + 1;  // run length, five floats, the enabled flag
// Comes to 64 bytes and must match the pose loop in encodeRun; readPoses tests its count with it
// before reserving memory.
constexpr std::size_t kPoseBytes = 2 * 4 + 14 * 4;  // step, distance, two positions, two rotations

// The common reflected CRC-32, as used by zip: the text "123456789" gives cbf43926. The table is
// built on the first call and kept.
std::uint32_t crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char byte : bytes) c = table[(c ^ static_cast<std::uint8_t>(byte)) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Appends fields to a string it refers to but does not own, so the string must outlive it.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  template <class T>
  void integer(T value) {
    using U = std::make_unsigned_t<T>;
    const U bits = static_cast<U>(value);
    char bytes[sizeof(T)];
    // Shifting out the low byte first fixes the order whatever the machine's own: the 16-bit value
    // 0x0102 is stored as 02 01.
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
    out_.append(bytes, sizeof(T));
  }
  void f32(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    integer(bits);
  }
  void f64(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    integer(bits);
  }
  // Stores a 16-bit length and then the bytes. Longer text is cut at the limit, which must fit in
  // 16 bits and equal the one given to Reader::text, or the reader refuses the file.
  void text(const std::string& value, std::size_t limit = kMaxHeaderText) {
    const std::size_t n = value.size() < limit ? value.size() : limit;
    integer(static_cast<std::uint16_t>(n));
    out_.append(value, 0, n);
  }
  void vec3(const engine::Vec3& v) { f32(v.x), f32(v.y), f32(v.z); }
  void quat(const engine::Quat& q) { f32(q.w), f32(q.x), f32(q.y), f32(q.z); }

 private:
  std::string& out_;
};

// Reads forward through the bytes; the first shortfall or bad value stops it with its reason.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  std::size_t remaining() const { return bytes_.size() - at_; }
  void fail(std::string why) {
    // Later errors are often consequences of the first, so the first reason is kept.
    if (error_.empty()) error_ = std::move(why);
  }
  // On a shortfall this returns zero and does not advance, and after a failure further reads do
  // the same. Callers can therefore read several fields in a row and test failed() once before
  // using them.
  template <class T>
  T integer(const char* what) {
    using U = std::make_unsigned_t<T>;
    if (!need(sizeof(T), what)) return T{};
    U bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
      bits |= static_cast<U>(static_cast<std::uint8_t>(bytes_[at_ + i])) << (8 * i);
    at_ += sizeof(T);
    return static_cast<T>(bits);
  }
  float f32(const char* what) {
    const std::uint32_t bits = integer<std::uint32_t>(what);
    float value;
    std::memcpy(&value, &bits, 4);
    // Caught here because a NaN makes comparisons such as value > 1.0f false and would slip
    // through the range tests further on.
    if (!std::isfinite(value)) fail(std::string("a value that is not a number in ") + what);
    return value;
  }
  double f64(const char* what) {
    const std::uint64_t bits = integer<std::uint64_t>(what);
    double value;
    std::memcpy(&value, &bits, 8);
    if (!std::isfinite(value)) fail(std::string("a value that is not a number in ") + what);
    return value;
  }
  std::string text(const char* what, std::size_t limit = kMaxHeaderText) {
    const std::uint16_t n = integer<std::uint16_t>(what);
    if (n > limit) fail(std::string("an over-long ") + what);
    if (failed() || !need(n, what)) return {};
    std::string value(bytes_.substr(at_, n));
    at_ += n;
    return value;
  }
  // Braces guarantee evaluation from left to right, so x, y and z are read in file order; function
  // arguments in parentheses carry no such promise.
  engine::Vec3 vec3(const char* what) { return {f32(what), f32(what), f32(what)}; }
  engine::Quat quat(const char* what) {
    // Read into named values first, since constructor arguments could be evaluated in another
    // order.
    const float w = f32(what), x = f32(what), y = f32(what), z = f32(what);
    const engine::Quat q(w, x, y, z);
    // Allows for rounding: a length of 1.0005 passes and 1.002 is refused. After a failed read the
    // zeros are not judged, as the reason is already set.
    if (!failed() && std::abs(glm::length(q) - 1.0f) > 1e-3f)
      fail(std::string("a rotation that is not a unit quaternion in ") + what);
    return q;
  }

 private:
  bool need(std::size_t n, const char* what) {
    if (failed()) return false;
    // Compares with what is left instead of adding to the position, so a large length cannot wrap
    // around.
    if (remaining() < n) {
      fail(std::string("truncated in ") + what);
      return false;
    }
    return true;
  }
  std::string_view bytes_;
  std::size_t at_ = 0;
  std::string error_;
};

void writeHeader(Writer& w, const RunHeader& h) {
  w.text(h.gameVersion);
  w.integer(h.physicsVersion);
  w.integer(h.track);
  w.text(h.scene);
  w.integer(h.seed);
  w.f64(h.frameSeconds);
  w.integer(static_cast<std::uint8_t>(h.outcome));
  w.integer(h.endStep);
  w.f32(h.finishSeconds);
  w.integer(h.recordedAt);
}

void readHeader(Reader& r, RunHeader& h) {
  const char* what = "the header";
  h.gameVersion = r.text(what);
  h.physicsVersion = r.integer<std::uint64_t>(what);
  h.track = r.integer<std::int32_t>(what);
  h.scene = r.text(what);
  h.seed = r.integer<std::uint64_t>(what);
  h.frameSeconds = r.f64(what);
  const std::uint8_t outcome = r.integer<std::uint8_t>(what);
  h.endStep = r.integer<std::uint32_t>(what);
  h.finishSeconds = r.f32(what);
  h.recordedAt = r.integer<std::int64_t>(what);
  // A failed read leaves zeros in the fields, so the range tests wait until the whole header has
  // been read.
  if (r.failed()) return;
  if (outcome > static_cast<std::uint8_t>(RunOutcome::Crashed)) r.fail("an unknown outcome in the header");
  h.outcome = static_cast<RunOutcome>(outcome);
  if (h.track < 0 || h.track > 1000) r.fail("a track number out of range");
  // This also bounds memory: readInputs reserves this many steps, and a single 25-byte group can
  // stand for a long stretch of them.
  if (h.endStep > kMaxRunSteps) r.fail("a run longer than three hours");
  // 0: recorded in a window, at the display's pace.
  if (h.frameSeconds != 0.0 && !isUsableFrameDuration(h.frameSeconds)) r.fail("a frame duration out of range");
  if (h.finishSeconds < 0.0f || h.finishSeconds > kMaxRunSteps * 0.02f) r.fail("a finish time out of range");
}

// Stores equal neighbouring steps once, with a repeat count. Steps A A A B B become two groups, 3
// x A and 2 x B. The groups are counted in a first pass because their number precedes them in the
// file.
void writeInputs(Writer& w, const std::vector<InputStep>& inputs) {
  std::uint32_t groups = 0;
  for (std::size_t i = 0; i < inputs.size(); ++i) groups += (i == 0 || !(inputs[i] == inputs[i - 1])) ? 1 : 0;
  w.integer(groups);
  for (std::size_t i = 0; i < inputs.size();) {
    std::size_t j = i + 1;
    while (j < inputs.size() && inputs[j] == inputs[i]) ++j;
    const InputStep& s = inputs[i];
    w.integer(static_cast<std::uint32_t>(j - i));
    w.f32(s.move.x), w.f32(s.move.y), w.f32(s.accelerate), w.f32(s.brake), w.f32(s.smoothingSeconds);
    w.integer(static_cast<std::uint8_t>(s.inputEnabled ? 1 : 0));
    i = j;
  }
}

void readInputs(Reader& r, std::uint32_t endStep, std::vector<InputStep>& inputs) {
  const char* what = "the input steps";
  const std::uint32_t groups = r.integer<std::uint32_t>(what);
  if (r.failed()) return;
  // A group covers at least one step, so there can be no more groups than steps. The product is
  // widened before it is compared.
  if (groups > endStep || static_cast<std::size_t>(groups) * kInputStepBytes > r.remaining())
    return r.fail("truncated in the input steps");
  inputs.reserve(endStep);
  for (std::uint32_t g = 0; g < groups && !r.failed(); ++g) {
    const std::uint32_t count = r.integer<std::uint32_t>(what);
    InputStep s;
    s.move = {r.f32(what), r.f32(what)};
    s.accelerate = r.f32(what), s.brake = r.f32(what), s.smoothingSeconds = r.f32(what);
    const std::uint8_t enabled = r.integer<std::uint8_t>(what);
    if (r.failed()) return;
    // The list never grows past endStep, so the subtraction cannot wrap. With 100 steps expected
    // and 60 read, a count of 50 is refused because 40 are left.
    if (count == 0 || count > endStep - inputs.size())
      return r.fail("input steps that do not add up to the run's length");
    if (enabled > 1 || std::abs(s.move.x) > 1.0f || std::abs(s.move.y) > 1.0f || s.accelerate < 0.0f ||
        s.accelerate > 1.0f || s.brake < 0.0f || s.brake > 1.0f || s.smoothingSeconds < 0.0f ||
        s.smoothingSeconds > 1.0f)
      return r.fail("an input value out of range");
    s.inputEnabled = enabled == 1;
    inputs.insert(inputs.end(), count, s);
  }
  // Valid groups can still add up to too little, say 90 steps of 100. A run of zero steps passes
  // with zero groups.
  if (!r.failed() && inputs.size() != endStep) r.fail("input steps that do not add up to the run's length");
}

// `lastStep`: the run's end step, or later for the fall after a crash.
void readPoses(Reader& r, std::uint32_t lastStep, std::vector<PoseSample>& poses) {
  const char* what = "the pose samples";
  const std::uint32_t count = r.integer<std::uint32_t>(what);
  if (r.failed()) return;
  if (count == 0) return r.fail("a run without poses");
  // Steps rise strictly from 0 at the earliest, so a last step of 100 allows at most 101 samples.
  if (count > lastStep + 1u || static_cast<std::size_t>(count) * kPoseBytes > r.remaining())
    return r.fail("truncated in the pose samples");
  poses.reserve(count);
  for (std::uint32_t i = 0; i < count && !r.failed(); ++i) {
    PoseSample p;
    p.step = r.integer<std::uint32_t>(what);
    p.distance = r.f32(what);
    p.bikePosition = r.vec3(what);
    p.bikeRotation = r.quat(what);
    p.riderPosition = r.vec3(what);
    p.riderRotation = r.quat(what);
    if (r.failed()) return;
    // The strict order is what bracketAt relies on for its binary search and for dividing by the
    // gap between two samples.
    if (p.step > lastStep || (!poses.empty() && p.step <= poses.back().step))
      return r.fail("pose samples out of order");
    poses.push_back(p);
  }
}

void writeRig(Writer& w, const Run& run) {
  // The file stores no separate rotation count: the reader derives it as parts times poses. A rig
  // that does not fit that product is written as zero parts, and the rest of the run is still
  // stored.
  const bool whole = run.rigParts.size() <= kMaxRigParts && run.rig.size() == run.rigParts.size() * run.poses.size();
  const std::size_t parts = whole ? run.rigParts.size() : 0;
  w.integer(static_cast<std::uint16_t>(parts));
  for (std::size_t i = 0; i < parts; ++i) w.text(run.rigParts[i], kMaxRigPathText);
  for (std::size_t i = 0; i < (parts ? run.rig.size() : 0); ++i) w.integer(run.rig[i].bits);
  // Judged apart from the rotations, so one table can be dropped while the other is kept.
  const bool moving =
      run.moverParts.size() <= kMaxRigParts && run.moverPositions.size() == run.moverParts.size() * run.poses.size();
  const std::size_t movers = moving ? run.moverParts.size() : 0;
  w.integer(static_cast<std::uint16_t>(movers));
  for (std::size_t i = 0; i < movers; ++i) w.text(run.moverParts[i], kMaxRigPathText);
  for (std::size_t i = 0; i < (movers ? run.moverPositions.size() : 0); ++i) w.vec3(run.moverPositions[i]);
}

// A count of rig parts, then that many part paths. False (with the reader failed) if they do not read.
bool readPartPaths(Reader& r, const char* what, std::vector<std::string>& paths) {
  const std::uint16_t count = r.integer<std::uint16_t>(what);
  if (r.failed()) return false;
  if (count > kMaxRigParts) {
    r.fail("too many rig parts");
    return false;
  }
  paths.reserve(count);
  for (std::uint16_t i = 0; i < count && !r.failed(); ++i) paths.push_back(r.text(what, kMaxRigPathText));
  return !r.failed();
}

void readRig(Reader& r, std::size_t poseCount, Run& run) {
  const char* what = "the rig";
  if (!readPartPaths(r, what, run.rigParts)) return;
  const std::size_t count = run.rigParts.size() * poseCount;
  // A packed rotation takes 4 bytes. Testing the total before the resize avoids a large allocation
  // for a short file, and means the loop below cannot run out of bytes.
  if (count * 4 > r.remaining()) return r.fail("truncated in the rig");
  run.rig.resize(count);
  for (std::size_t i = 0; i < count; ++i) run.rig[i].bits = r.integer<std::uint32_t>(what);
  if (!readPartPaths(r, what, run.moverParts)) return;
  const std::size_t positions = run.moverParts.size() * poseCount;
  // Three floats, 12 bytes, per position.
  if (positions * 12 > r.remaining()) return r.fail("truncated in the rig");
  run.moverPositions.resize(positions);
  for (std::size_t i = 0; i < positions && !r.failed(); ++i) {
    run.moverPositions[i] = r.vec3(what);
    if (glm::length(run.moverPositions[i]) > 100.0f) r.fail("a part placed out of range in the rig");
  }
}

}  // namespace

std::uint32_t runFileChecksum(std::string_view bytes) {
  // Leaves out the closing four bytes, where the stored checksum sits, so for an encoded run the
  // result equals that stored value. Fewer than four bytes give the checksum of nothing, which is
  // 0.
  return crc32(bytes.substr(0, bytes.size() < 4 ? 0 : bytes.size() - 4));
}

std::string encodeRun(const Run& run) {
  std::string out;
  out.reserve(64 + run.inputs.size() * 4 + run.poses.size() * (kPoseBytes + 4 * run.rigParts.size()));
  out.append(kMagic);
  Writer w(out);
  w.integer(kRunFormatVersion);
  // Two zero bytes bring the prefix to 12 bytes; the decoder skips them without looking at their
  // value.
  w.integer(std::uint16_t{0});
  writeHeader(w, run.header);
  writeInputs(w, run.inputs);
  w.integer(static_cast<std::uint32_t>(run.poses.size()));
  for (const PoseSample& p : run.poses) {
    w.integer(p.step);
    w.f32(p.distance);
    w.vec3(p.bikePosition), w.quat(p.bikeRotation), w.vec3(p.riderPosition), w.quat(p.riderRotation);
  }
  writeRig(w, run);
  // The argument is computed before anything is appended, so the sum covers everything from the
  // signature on and not itself.
  w.integer(crc32(out));
  return out;
}

RunDecode decodeRun(std::string_view bytes) {
  RunDecode result;
  // A short input that agrees with the signature so far, such as "BKR" or nothing at all, is
  // reported as truncated, while "PNG" is not a run file.
  if (bytes.size() < kMagic.size() + 4 || bytes.substr(0, kMagic.size()) != kMagic) {
    result.error = bytes.size() < kMagic.size() + 4 && kMagic.substr(0, bytes.size()) == bytes
                       ? "truncated before its header"
                       : "not a run file";
    return result;
  }
  Reader prefix(bytes.substr(kMagic.size(), 4));
  const auto version = prefix.integer<std::uint16_t>("the format version");
  // Tested before the checksum, so a file from a newer format is reported by its version and not
  // as damaged.
  if (version < kOldestRunFormatVersion || version > kRunFormatVersion) {
    result.error = "format version " + std::to_string(version) + "; this game reads versions " +
                   std::to_string(kOldestRunFormatVersion) + " to " + std::to_string(kRunFormatVersion);
    return result;
  }
  // Signature 8, version and padding 4, checksum 4: from 16 bytes on, the checksum cannot overlap
  // the prefix and the body holds at least the 12 bytes skipped below.
  if (bytes.size() < kMagic.size() + 8) {
    result.error = "truncated before its checksum";
    return result;
  }
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  if (Reader tail(bytes.substr(bytes.size() - 4)); tail.integer<std::uint32_t>("the checksum") != crc32(body)) {
    result.error = "damaged or truncated (its checksum does not match)";
    return result;
  }
  Reader r(body.substr(kMagic.size() + 4));
  Run& run = result.run;
  readHeader(r, run.header);
  if (!r.failed()) readInputs(r, run.header.endStep, run.inputs);
  // Only a crash has poses after its end (version 2 on): the rider's fall.
  const bool fall = version >= 2 && run.header.outcome == RunOutcome::Crashed;
  if (!r.failed()) readPoses(r, run.header.endStep + (fall ? kMaxAftermathSteps : 0u), run.poses);
  // A version 1 file ends after its poses, so its rig stays empty and rigRotationAt answers with
  // the identity.
  if (!r.failed() && version >= 2) readRig(r, run.poses.size(), run);
  if (!r.failed() && r.remaining() != 0) r.fail("bytes after the pose samples");
  if (r.failed()) {
    result.error = r.error();
    // Drops the sections read before the failure, so a caller cannot pick up half a run.
    result.run = {};
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace replay
