// Writes the engine's three wave tables as raw little-endian signed 16-bit files:
//
//     generate_wavetables <outdir>
//
// The tables are modelled, not recorded: a sawtooth drawn smoothly through a set of
// shape points, a long AC-coupled pulse wave whose duty cycle widens along the table,
// and a low-weighted, softly limited noise. Everything is computed with basic double
// arithmetic and a private PRNG, so the output is the same byte for byte on every run
// and does not depend on the standard library's maths or random distributions.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

//==============================================================================
// Shared helpers

/** Monotone cubic (PCHIP) through points (x, y). Slopes follow Fritsch-Butland's
    weighted harmonic mean, so the curve never overshoots between points and
    every local extreme of the points stays an extreme of the curve. The end
    slopes are taken from the neighbouring segments passed in, which lets a
    periodic shape join its own start smoothly. */
class MonotoneCubic
{
public:
    MonotoneCubic (std::vector<double> xs, std::vector<double> ys,
                   double hBefore, double slopeBefore, double hAfter, double slopeAfter)
        : x (std::move (xs)), y (std::move (ys)), m (x.size())
    {
        const auto n = x.size();
        std::vector<double> h (n - 1), d (n - 1);

        for (size_t k = 0; k + 1 < n; ++k)
        {
            h[k] = x[k + 1] - x[k];
            d[k] = (y[k + 1] - y[k]) / h[k];
        }

        for (size_t k = 0; k < n; ++k)
        {
            const double hl = k == 0 ? hBefore : h[k - 1];
            const double dl = k == 0 ? slopeBefore : d[k - 1];
            const double hr = k + 1 == n ? hAfter : h[k];
            const double dr = k + 1 == n ? slopeAfter : d[k];
            m[k] = slope (hl, dl, hr, dr);
        }
    }

    double operator() (double t) const
    {
        size_t k = 0;

        while (k + 2 < x.size() && t > x[k + 1])
            ++k;

        const double h = x[k + 1] - x[k];
        const double s = (t - x[k]) / h;
        const double s2 = s * s;
        const double s3 = s2 * s;

        return (2.0 * s3 - 3.0 * s2 + 1.0) * y[k]
             + (s3 - 2.0 * s2 + s) * h * m[k]
             + (-2.0 * s3 + 3.0 * s2) * y[k + 1]
             + (s3 - s2) * h * m[k + 1];
    }

private:
    static double slope (double hl, double dl, double hr, double dr)
    {
        if (dl * dr <= 0.0)
            return 0.0;

        const double w1 = 2.0 * hr + hl;
        const double w2 = hr + 2.0 * hl;
        return (w1 + w2) / (w1 / dl + w2 / dr);
    }

    std::vector<double> x, y, m;
};

/** xorshift64* : small, fast and fully specified, so the noise never changes with
    the compiler or its library. */
class Prng
{
public:
    explicit Prng (uint64_t seed) : state (seed != 0 ? seed : 0x9e3779b97f4a7c15ull) {}

    uint64_t next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545f4914f6cdd1dull;
    }

    /** Uniform in [0, 1) from the top 53 bits. */
    double uniform()    { return (double) (next() >> 11) * (1.0 / 9007199254740992.0); }

    /** Near-Gaussian with unit variance: the sum of twelve uniforms (Irwin-Hall),
        bounded at +-6 and needing no log or trigonometry. */
    double gaussian()
    {
        double s = 0.0;

        for (int i = 0; i < 12; ++i)
            s += uniform();

        return s - 6.0;
    }

private:
    uint64_t state;
};

/** Rounds to the nearest 16-bit step of 1/32768 and clamps to the sample range. */
int16_t toSample (double v)
{
    double s = v * 32768.0;
    s = s < 0.0 ? -(double) (int64_t) (-s + 0.5) : (double) (int64_t) (s + 0.5);

    if (s > 32767.0)  s = 32767.0;
    if (s < -32768.0) s = -32768.0;

    return (int16_t) s;
}

bool writeRaw (const std::string& path, const std::vector<int16_t>& samples)
{
    std::vector<unsigned char> bytes;
    bytes.reserve (samples.size() * 2);

    for (auto s : samples)
    {
        const auto u = (uint16_t) s;
        bytes.push_back ((unsigned char) (u & 0xff));
        bytes.push_back ((unsigned char) (u >> 8));
    }

    FILE* f = std::fopen (path.c_str(), "wb");

    if (f == nullptr)
        return false;

    const bool ok = std::fwrite (bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose (f) == 0 && ok;
}

//==============================================================================
// Sawtooth: one 734-sample cycle drawn through the shape points of an analog
// sawtooth (slow charge up to a rounded peak, a steep discharge to -1, and a
// recovery back to 0). The cycle loops over samples 0..732, so the end slopes are
// matched across the loop point: the slope at 0 also sees the last segment and
// the slope at 733 also sees the first one.

constexpr int sawtoothLength = 734;

std::vector<double> makeSawtooth()
{
    const std::vector<double> xs { 0, 50, 100, 200, 300, 400, 442, 450, 455, 460, 467,
                                   480, 500, 550, 600, 650, 700, 733 };
    const std::vector<double> ys { 0.004, 0.111, 0.195, 0.324, 0.397, 0.434, 0.4428,
                                   -0.626, -0.869, -0.960, -1.0, -0.963, -0.868, -0.610,
                                   -0.400, -0.228, -0.081, 0.0 };

    const double firstSlope = (ys[1] - ys[0]) / (xs[1] - xs[0]);
    const auto last = xs.size() - 1;
    const double lastH = xs[last] - xs[last - 1];
    const double lastSlope = (ys[last] - ys[last - 1]) / lastH;

    const MonotoneCubic shape (xs, ys, lastH, lastSlope, xs[1] - xs[0], firstSlope);

    std::vector<double> wave (sawtoothLength);

    for (int i = 0; i < sawtoothLength; ++i)
        wave[(size_t) i] = shape ((double) i);

    return wave;
}

//==============================================================================
// Square: an ideal pulse whose duty cycle and step height follow the position along
// the table, with levels chosen so every cycle has zero mean, then rounded by two
// one-pole low-passes (the edges) and AC-coupled by a one-pole high-pass (the
// exponential sag of the flat parts). The period wanders a little, as a free-running
// analog oscillator would.

constexpr int squareLength = 188348;
constexpr int squareUsedLength = 188347;
constexpr int loopLength = 733;

struct SquareModel
{
    // Duty cycle and step height at window positions p = 0, 0.25, 0.5, 0.75, 1.
    double duty[5]   { 0.49884, 0.70629, 0.82650, 0.89856, 0.93813 };
    double height[5] { 1.03952, 1.02693, 1.00731, 0.98729, 0.97377 };
    double highPass = 0.997691;  // per-sample coefficient of the AC coupling
    double lowPass = 0.8113;     // per-sample coefficient of each edge-rounding stage
    double meanPeriod = 732.87;  // about 257 cycles over the table
    double periodWander = 0.55;  // peak deviation of the period from its mean, in samples
    double edgeLead = 3.5;       // samples by which the rounded edge lags the ideal one
    uint64_t seed = 0x6b6f7276616e6531ull;
};

std::vector<double> makeSquare (const SquareModel& model)
{
    // The parameters are tied to the 733-sample window that starts at
    // (used length - 733) * p, so they are read at the centre of that window.
    const double windowSpan = (double) (squareUsedLength - loopLength);
    const std::vector<double> knots { 0.0, 0.25, 0.5, 0.75, 1.0 };

    const auto profile = [&] (const double* values)
    {
        const std::vector<double> ys (values, values + 5);
        const double d0 = (ys[1] - ys[0]) / 0.25, d4 = (ys[4] - ys[3]) / 0.25;
        return MonotoneCubic (knots, ys, 0.25, d0, 0.25, d4);
    };

    const auto dutyAt = profile (model.duty);
    const auto heightAt = profile (model.height);

    const auto positionOf = [&] (double sample)
    {
        const double p = (sample - 0.5 * loopLength) / windowSpan;
        return p < 0.0 ? 0.0 : (p > 1.0 ? 1.0 : p);
    };

    // Slow random wander of the period: a smoothed random walk, rescaled to
    // +-periodWander and with its mean removed.
    const int maxCycles = (int) ((double) squareLength / (model.meanPeriod - model.periodWander)) + 4;
    std::vector<double> wander ((size_t) maxCycles);
    {
        Prng rng (model.seed);
        double v = 0.0, s = 0.0;

        for (auto& w : wander)
        {
            v = 0.9 * v + (rng.uniform() - 0.5);
            s = 0.8 * s + 0.2 * v;
            w = s;
        }

        double mean = 0.0, peak = 0.0;

        for (auto w : wander)
            mean += w;

        mean /= (double) wander.size();

        for (auto& w : wander)
        {
            w -= mean;
            peak = w > peak ? w : (-w > peak ? -w : peak);
        }

        for (auto& w : wander)
            w *= model.periodWander / peak;
    }

    // Cycle boundaries (fractional sample positions of the ideal rising edges).
    // The table opens with settling copies of the first cycle, so the filters are
    // in their steady state at sample 0. The first real cycle is exactly one loop
    // long, so the window at p = 0 loops without a seam, and its edge leads by the
    // rounding filters' delay, so the table starts on a rising zero crossing.
    const int settlingCycles = 40;
    std::vector<double> starts;

    for (int k = settlingCycles; k >= 0; --k)
        starts.push_back (-model.edgeLead - (double) (k * loopLength));

    starts.push_back (starts.back() + (double) loopLength);

    for (size_t c = 1; starts.back() < (double) squareLength; ++c)
        starts.push_back (starts.back() + model.meanPeriod + wander[c]);

    struct Cycle { double start, fall, end, high, low; };
    std::vector<Cycle> cycles;

    for (size_t c = 0; c + 1 < starts.size(); ++c)
    {
        const double start = starts[c], end = starts[c + 1];
        const double p = positionOf (0.5 * (start + end));
        const double d = dutyAt (p);
        const double h = heightAt (p);
        cycles.push_back ({ start, start + d * (end - start), end, h * (1.0 - d), -h * d });
    }

    // Area-sampled ideal pulse: each output sample holds the average of the ideal
    // wave over its own sample interval [n, n + 1), which places edges with
    // sub-sample accuracy instead of snapping them to the sample grid.
    const auto idealAt = [] (const Cycle& cy, double a, double b)
    {
        const auto overlap = [] (double lo, double hi, double a0, double b0)
        {
            const double l = a0 > lo ? a0 : lo;
            const double r = b0 < hi ? b0 : hi;
            return r > l ? r - l : 0.0;
        };
        return cy.high * overlap (cy.start, cy.fall, a, b) + cy.low * overlap (cy.fall, cy.end, a, b);
    };

    double x1 = 0.0, lp1 = 0.0, lp2 = 0.0, hp = 0.0;

    const auto step = [&] (double x)
    {
        lp1 = model.lowPass * lp1 + (1.0 - model.lowPass) * x;
        lp2 = model.lowPass * lp2 + (1.0 - model.lowPass) * lp1;
        hp = model.highPass * (hp + lp2 - x1);
        x1 = lp2;
        return hp;
    };

    std::vector<double> wave ((size_t) squareLength);
    size_t c = 0;

    for (int n = (int) cycles.front().start - 1; n < squareLength; ++n)
    {
        const double a = (double) n, b = a + 1.0;
        double x = 0.0;

        while (c + 1 < cycles.size() && cycles[c].end <= a)
            ++c;

        for (size_t k = c; k < cycles.size() && cycles[k].start < b; ++k)
            x += idealAt (cycles[k], a, b);

        const double y = step (x);

        if (n >= 0)
            wave[(size_t) n] = y;
    }

    return wave;
}

//==============================================================================
// Noise: a short-memory component (white noise through a three-tap smoothing
// filter, giving the strong correlation at distance 1 and 2 only) plus a slow
// component (a one-pole low-passed noise, giving the long, small correlation tail),
// scaled and passed through a soft limiter that keeps every sample inside the
// ceiling.

constexpr int noiseLength = 87651;

struct NoiseModel
{
    double tap1 = 1.474;       // short component: e[n] + tap1 e[n-1] + tap2 e[n-2]
    double tap2 = 0.2686;
    double slowPole = 0.9735;  // one-pole coefficient of the slow component
    double slowShare = 0.1104; // fraction of the variance in the slow component
    double drive = 0.1832;     // RMS of the limiter input as a fraction of its clipping point
    double ceiling = 0.7934;   // limiter output bound
    uint64_t seed = 0x6e6f697365303031ull;
};

/** Smooth odd soft clipper reaching exactly +-1 with zero slope at |x| = 3
    (a rational tanh approximation: basic arithmetic only). */
double softLimit (double x)
{
    if (x >= 3.0)  return 1.0;
    if (x <= -3.0) return -1.0;

    const double x2 = x * x;
    return x * (27.0 + x2) / (27.0 + 9.0 * x2);
}

double squareRoot (double v)
{
    // Newton iteration, enough steps to converge from any start for the
    // magnitudes used here; avoids relying on the library.
    if (v <= 0.0)
        return 0.0;

    double r = v > 1.0 ? v : 1.0;

    for (int i = 0; i < 60; ++i)
        r = 0.5 * (r + v / r);

    return r;
}

std::vector<double> makeNoise (const NoiseModel& model)
{
    Prng rng (model.seed);

    // Unit-variance gains for each component.
    const double shortGain = 1.0 / squareRoot (1.0 + model.tap1 * model.tap1 + model.tap2 * model.tap2);
    const double slowGain = squareRoot (1.0 - model.slowPole * model.slowPole);
    const double a = squareRoot (1.0 - model.slowShare);
    const double b = squareRoot (model.slowShare);

    double e1 = rng.gaussian(), e2 = rng.gaussian();
    double slow = rng.gaussian(); // starts in its own steady state (unit variance)

    std::vector<double> mix ((size_t) noiseLength);

    for (auto& v : mix)
    {
        const double e = rng.gaussian();
        const double fast = shortGain * (e + model.tap1 * e1 + model.tap2 * e2);
        e2 = e1;
        e1 = e;

        slow = model.slowPole * slow + slowGain * rng.gaussian();
        v = a * fast + b * slow;
    }

    // Remove the finite-length offset of the slow part before limiting, so the
    // limiter works symmetrically.
    double mean = 0.0;

    for (auto v : mix)
        mean += v;

    mean /= (double) mix.size();

    for (auto& v : mix)
        v = model.ceiling * softLimit (model.drive * 3.0 * (v - mean));

    return mix;
}

} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <outdir>\n", argv[0]);
        return 2;
    }

    const std::string dir = argv[1];

    const auto save = [&] (const char* name, const std::vector<double>& wave)
    {
        std::vector<int16_t> samples;
        samples.reserve (wave.size());

        for (auto v : wave)
            samples.push_back (toSample (v));

        if (! writeRaw (dir + "/" + name, samples))
        {
            std::fprintf (stderr, "cannot write %s/%s\n", dir.c_str(), name);
            return false;
        }

        return true;
    };

    const bool ok = save ("sawtooth.raw", makeSawtooth())
                 && save ("square.raw", makeSquare (SquareModel()))
                 && save ("noise.raw", makeNoise (NoiseModel()));

    return ok ? 0 : 1;
}
