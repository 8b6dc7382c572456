// mpremark-mapgen: writes a map source of a given size for the benchmark.
//
// The map looks like a real one of a country: an [IMG ID] header with
// CodePage=1251 and the lists of countries, regions and cities, then objects
// until the size is reached. Most objects are point objects of 6 to 8 lines;
// the rest are polylines and polygons whose Data0= lists have from a few to a
// few hundred points. Labels and settlement names are cp1251 bytes. Many
// objects have a Nas= line (the settlement) and a KOATUU= line (its code);
// some have a comment line before them. Every line ends in CR LF, and a blank
// line follows each object, as map editors write them.
//
// With --giant SIZE, one polygon of that many bytes of Data0= lines stands in
// the middle of the map, with a Nas= line before its coordinates.
//
// The same arguments give the same bytes on every machine: the numbers come
// from a generator of our own, not from the library's distributions.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* const Usage =
    "Usage: mpremark-mapgen [--size SIZE] [--giant SIZE] [--seed N] OUTPUT\n"
    "Writes a map source in the Polish format of about SIZE bytes (default 64M)\n"
    "to OUTPUT (- for standard output). SIZE takes a suffix K, M or G (powers\n"
    "of 1024). --giant SIZE puts one polygon of SIZE bytes of Data0= lines in\n"
    "the middle of the map. The same arguments always give the same bytes.\n";

// splitmix64: small, fast and the same everywhere.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : State_(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (State_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // A number from 0 to bound - 1.
    std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>((Next() >> 32) % bound); }
    // A number from low to high, both included.
    int Between(int low, int high) { return low + static_cast<int>(Below(static_cast<std::uint32_t>(high - low + 1))); }
    // True in percent cases out of a hundred.
    bool Chance(int percent) { return Below(100) < static_cast<std::uint32_t>(percent); }

private:
    std::uint64_t State_;
};

// Buffered output that counts the bytes written.
class TOutput {
public:
    explicit TOutput(std::FILE* file) : File_(file) { Buffer_.reserve(Capacity); }

    void Put(std::string_view text)
    {
        if (Buffer_.size() + text.size() > Capacity)
            Flush();
        Buffer_.insert(Buffer_.end(), text.begin(), text.end());
        Written_ += text.size();
    }
    void Put(char c)
    {
        if (Buffer_.size() + 1 > Capacity)
            Flush();
        Buffer_.push_back(c);
        ++Written_;
    }
    void EndLine() { Put("\r\n"); }
    void Line(std::string_view text)
    {
        Put(text);
        EndLine();
    }
    void Number(std::uint64_t value)
    {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0)
            Put(digits[--count]);
    }
    // A number with exactly width digits, zeros in front.
    void Digits(std::uint64_t value, int width)
    {
        char digits[24];
        for (int i = width - 1; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        Put(std::string_view(digits, static_cast<std::size_t>(width)));
    }
    void Hex(unsigned value, int width)
    {
        static const char HexDigits[] = "0123456789abcdef";
        Put("0x");
        for (int shift = (width - 1) * 4; shift >= 0; shift -= 4)
            Put(HexDigits[(value >> shift) & 0xf]);
    }

    std::uint64_t Written() const { return Written_; }

    bool Flush()
    {
        if (!Buffer_.empty() && std::fwrite(Buffer_.data(), 1, Buffer_.size(), File_) != Buffer_.size())
            Failed_ = true;
        Buffer_.clear();
        return !Failed_;
    }
    bool Failed() const { return Failed_; }

private:
    static constexpr std::size_t Capacity = 1 << 20;
    std::FILE* File_;
    std::vector<char> Buffer_;
    std::uint64_t Written_ = 0;
    bool Failed_ = false;
};

// Cyrillic letters in cp1251: lower case at 0xE0..0xFF, upper case 0x20 below;
// the Ukrainian i (0xB3, capital 0xB2) and yi (0xBF, capital 0xAF).
const unsigned char Vowels[] = {0xE0, 0xE5, 0xE8, 0xEE, 0xF3, 0xFF, 0xB3, 0xEE, 0xE0, 0xE5};
const unsigned char Consonants[] = {0xE1, 0xE2, 0xE3, 0xE4, 0xE6, 0xE7, 0xEA, 0xEB, 0xEC, 0xED,
                                    0xEF, 0xF0, 0xF1, 0xF2, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xEB,
                                    0xED, 0xF0, 0xF1, 0xF2, 0xEA, 0xE2};

char Capital(unsigned char letter)
{
    if (letter >= 0xE0)
        return static_cast<char>(letter - 0x20);
    if (letter == 0xB3)
        return static_cast<char>(0xB2);
    if (letter == 0xBF)
        return static_cast<char>(0xAF);
    return static_cast<char>(letter);
}

// cp1251 words used in labels: "vul." (street), "prov." (lane), "r." (river),
// "s." (village), "smt" (town), "lis" (forest), "ozero" (lake).
const char* const Prefixes[] = {"\xE2\xF3\xEB. ", "\xEF\xF0\xEE\xE2. ", "\xF0. ", "\xF1. ",
                                "\xF1\xEC\xF2 ", "\xEB\xB3\xF1 ", "\xEE\xE7\xE5\xF0\xEE "};

class TMapWriter {
public:
    TMapWriter(TOutput& out, std::uint64_t seed) : Out_(out), Random_(seed)
    {
        for (int i = 0; i < SettlementCount; ++i) {
            Settlements_.push_back(MakeName(2, 4));
            Codes_.push_back(1000000000ULL + Random_.Next() % 8000000000ULL);
        }
    }

    void Header()
    {
        Out_.Line("; Map source written by mpremark-mapgen for the benchmark");
        Out_.Line("[IMG ID]");
        Out_.Line("CodePage=1251");
        Out_.Line("LblCoding=9");
        Out_.Line("ID=63240001");
        Out_.Put("Name=");
        Out_.Put(Settlements_[0]);
        Out_.EndLine();
        Out_.Line("Preprocess=F");
        Out_.Line("TreSize=3000");
        Out_.Line("TreMargin=0.00000");
        Out_.Line("RgnLimit=1024");
        Out_.Line("POIIndex=Y");
        Out_.Line("Transparent=N");
        Out_.Line("Copyright=mpremark benchmark map");
        Out_.Line("Levels=4");
        Out_.Line("Level0=24");
        Out_.Line("Level1=22");
        Out_.Line("Level2=20");
        Out_.Line("Level3=18");
        Out_.Line("Zoom0=0");
        Out_.Line("Zoom1=1");
        Out_.Line("Zoom2=2");
        Out_.Line("Zoom3=3");
        Out_.Line("[END-IMG ID]");
        Out_.EndLine();
        Out_.Line("[Countries]");
        Out_.Put("Country1=");
        Out_.Put(MakeName(3, 4));
        Out_.EndLine();
        Out_.Line("[END-Countries]");
        Out_.EndLine();
        Out_.Line("[Regions]");
        for (int i = 1; i <= RegionCount; ++i) {
            Out_.Put("Region");
            Out_.Number(static_cast<std::uint64_t>(i));
            Out_.Put('=');
            Out_.Put(MakeName(2, 4));
            Out_.EndLine();
            Out_.Put("CountryIdx");
            Out_.Number(static_cast<std::uint64_t>(i));
            Out_.Line("=1");
        }
        Out_.Line("[END-Regions]");
        Out_.EndLine();
        Out_.Line("[Cities]");
        for (int i = 1; i <= SettlementCount; ++i) {
            Out_.Put("City");
            Out_.Number(static_cast<std::uint64_t>(i));
            Out_.Put('=');
            Out_.Put(Settlements_[static_cast<std::size_t>(i - 1)]);
            Out_.EndLine();
            Out_.Put("RegionIdx");
            Out_.Number(static_cast<std::uint64_t>(i));
            Out_.Put('=');
            Out_.Number(static_cast<std::uint64_t>(1 + Random_.Below(RegionCount)));
            Out_.EndLine();
        }
        Out_.Line("[END-Cities]");
        Out_.EndLine();
    }

    // One object of a kind picked as in real maps, and perhaps a comment line
    // before it.
    void Object()
    {
        if (Random_.Chance(12))
            Comment();
        const std::uint32_t pick = Random_.Below(100);
        if (pick < 72)
            Point();
        else if (pick < 90)
            Polyline();
        else
            Polygon();
    }

    // One polygon of about size bytes: a few attribute lines, a Nas= line,
    // then Data0= lines of a thousand points each.
    void GiantPolygon(std::uint64_t size)
    {
        const std::uint64_t start = Out_.Written();
        Out_.Line("; one very large polygon");
        Out_.Line("[POLYGON]");
        Out_.Line("Type=0x50");
        Out_.Put("Label=");
        Out_.Put(Prefixes[5]);
        Out_.Put(MakeName(2, 4));
        Out_.EndLine();
        Out_.Line("EndLevel=3");
        NasLine(Random_.Below(SettlementCount));
        Walk walk = StartWalk();
        while (Out_.Written() - start < size) {
            Out_.Put("Data0=");
            Points(walk, 1000);
            Out_.EndLine();
        }
        Out_.Line("[END]");
        Out_.EndLine();
    }

private:
    static constexpr int SettlementCount = 2000;
    static constexpr int RegionCount = 25;

    struct Walk {
        std::int64_t Lat;  // in 1e-5 degrees
        std::int64_t Lon;
    };

    std::string MakeName(int minSyllables, int maxSyllables)
    {
        std::string name;
        const int syllables = Random_.Between(minSyllables, maxSyllables);
        for (int i = 0; i < syllables; ++i) {
            const unsigned char consonant = Consonants[Random_.Below(sizeof Consonants)];
            name += i == 0 ? Capital(consonant) : static_cast<char>(consonant);
            name += static_cast<char>(Vowels[Random_.Below(sizeof Vowels)]);
            if (Random_.Chance(30))
                name += static_cast<char>(Consonants[Random_.Below(sizeof Consonants)]);
        }
        return name;
    }

    void Label()
    {
        Out_.Put("Label=");
        const std::uint32_t kind = Random_.Below(10);
        if (kind < 4) {
            Out_.Put(Prefixes[Random_.Below(sizeof Prefixes / sizeof Prefixes[0])]);
            Out_.Put(MakeName(2, 4));
        } else if (kind < 5) {
            // A road number with a highway shield code.
            Out_.Put("~[0x2d]");
            Out_.Put(Random_.Chance(50) ? "M" : "H");
            Out_.Digits(Random_.Below(30), 2);
        } else {
            Out_.Put(MakeName(1, 4));
            if (Random_.Chance(25)) {
                Out_.Put(' ');
                Out_.Put(MakeName(2, 3));
            }
        }
        Out_.EndLine();
    }

    void NasLine(std::uint32_t settlement)
    {
        Out_.Put("Nas=");
        Out_.Put(Settlements_[settlement]);
        Out_.EndLine();
    }

    void KoatuuLine(std::uint32_t settlement)
    {
        Out_.Put("KOATUU=");
        Out_.Number(Codes_[settlement]);
        Out_.EndLine();
    }

    void Comment()
    {
        const std::uint32_t kind = Random_.Below(20);
        if (kind == 0) {
            // A settlement line already commented out by an earlier run.
            Out_.Put("; Nas=");
            Out_.Put(Settlements_[Random_.Below(SettlementCount)]);
        } else if (kind < 10) {
            Out_.Put("; osm id ");
            Out_.Number(Random_.Next() % 9000000000ULL);
        } else {
            Out_.Put("; ");
            Out_.Put(MakeName(2, 5));
            Out_.Put(" - ");
            Out_.Put(MakeName(2, 3));
        }
        Out_.EndLine();
    }

    Walk StartWalk()
    {
        return Walk{4400000 + static_cast<std::int64_t>(Random_.Below(850000)),
                    2200000 + static_cast<std::int64_t>(Random_.Below(1850000))};
    }

    void Coordinate(std::int64_t value)
    {
        if (value < 0) {
            Out_.Put('-');
            value = -value;
        }
        Out_.Number(static_cast<std::uint64_t>(value / 100000));
        Out_.Put('.');
        Out_.Digits(static_cast<std::uint64_t>(value % 100000), 5);
    }

    void Points(Walk& walk, int count)
    {
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                Out_.Put(',');
            Out_.Put('(');
            Coordinate(walk.Lat);
            Out_.Put(',');
            Coordinate(walk.Lon);
            Out_.Put(')');
            walk.Lat += Random_.Between(-120, 120);
            walk.Lon += Random_.Between(-180, 180);
        }
    }

    // From a few points to a few hundred, most of them short.
    int PointCount(int fewest)
    {
        const std::uint32_t kind = Random_.Below(100);
        if (kind < 60)
            return Random_.Between(fewest, 12);
        if (kind < 90)
            return Random_.Between(13, 60);
        return Random_.Between(61, 400);
    }

    void Point()
    {
        static const unsigned Types[] = {0x2f06, 0x2c04, 0x2a00, 0x2e02, 0x6401, 0x0d00, 0x0900, 0x2f08, 0x6402, 0x4400};
        const std::uint32_t settlement = Random_.Below(SettlementCount);
        // 6 to 8 lines: [POI], Type=, Label=, Data0=, [END] and 1 to 3 more.
        int extra = Random_.Between(1, 3);
        const bool nas = Random_.Chance(65);
        const bool koatuu = Random_.Chance(55);

        Out_.Line("[POI]");
        Out_.Put("Type=");
        Out_.Hex(Types[Random_.Below(sizeof Types / sizeof Types[0])], 4);
        Out_.EndLine();
        Label();
        if (nas && extra > 0) {
            NasLine(settlement);
            --extra;
        }
        if (koatuu && extra > 0) {
            KoatuuLine(settlement);
            --extra;
        }
        // The rest from the other attributes, each at most once.
        for (std::uint32_t other = Random_.Below(4); extra > 0; other = (other + 1) % 4, --extra) {
            if (other == 0) {
                Out_.Put("EndLevel=");
                Out_.Number(Random_.Below(3));
            } else if (other == 1) {
                Out_.Put("HouseNumber=");
                Out_.Number(1 + Random_.Below(180));
            } else if (other == 2) {
                Out_.Put("CityIdx=");
                Out_.Number(1 + settlement);
            } else {
                Out_.Put("Phone=+380");
                Out_.Digits(Random_.Next() % 1000000000ULL, 9);
            }
            Out_.EndLine();
        }
        Walk walk = StartWalk();
        Out_.Put("Data0=");
        Points(walk, 1);
        Out_.EndLine();
        Out_.Line("[END]");
        Out_.EndLine();
    }

    void Polyline()
    {
        static const unsigned Types[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x06, 0x06, 0x07, 0x16, 0x18, 0x1f, 0x14};
        const std::uint32_t settlement = Random_.Below(SettlementCount);
        Out_.Line("[POLYLINE]");
        Out_.Put("Type=");
        Out_.Hex(Types[Random_.Below(sizeof Types / sizeof Types[0])], 2);
        Out_.EndLine();
        if (Random_.Chance(70))
            Label();
        if (Random_.Chance(40)) {
            Out_.Put("EndLevel=");
            Out_.Number(Random_.Below(4));
            Out_.EndLine();
        }
        if (Random_.Chance(30)) {
            Out_.Put("RoadID=");
            Out_.Number(1 + Random_.Below(900000));
            Out_.EndLine();
        }
        const bool nas = Random_.Chance(35);
        const bool nasAfterData = Random_.Chance(30);
        if (nas && !nasAfterData)
            NasLine(settlement);
        Walk walk = StartWalk();
        Out_.Put("Data0=");
        Points(walk, PointCount(2));
        Out_.EndLine();
        if (nas && nasAfterData)
            NasLine(settlement);
        if (nas && Random_.Chance(50))
            KoatuuLine(settlement);
        Out_.Line("[END]");
        Out_.EndLine();
    }

    void Polygon()
    {
        static const unsigned Types[] = {0x01, 0x03, 0x13, 0x14, 0x17, 0x3c, 0x4e, 0x50, 0x50, 0x4f};
        const std::uint32_t settlement = Random_.Below(SettlementCount);
        Out_.Line("[POLYGON]");
        Out_.Put("Type=");
        Out_.Hex(Types[Random_.Below(sizeof Types / sizeof Types[0])], 2);
        Out_.EndLine();
        if (Random_.Chance(50))
            Label();
        if (Random_.Chance(40)) {
            Out_.Put("EndLevel=");
            Out_.Number(Random_.Below(4));
            Out_.EndLine();
        }
        const bool nas = Random_.Chance(25);
        if (nas) {
            NasLine(settlement);
            if (Random_.Chance(60))
                KoatuuLine(settlement);
        }
        Walk walk = StartWalk();
        Out_.Put("Data0=");
        Points(walk, PointCount(4));
        Out_.EndLine();
        if (Random_.Chance(10)) {
            // A hole.
            Out_.Put("Data0=");
            Points(walk, PointCount(4));
            Out_.EndLine();
        }
        Out_.Line("[END]");
        Out_.EndLine();
    }

    TOutput& Out_;
    TRandom Random_;
    std::vector<std::string> Settlements_;
    std::vector<std::uint64_t> Codes_;
};

bool ParseSize(const char* text, std::uint64_t& size)
{
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text || errno != 0 || text[0] == '-')
        return false;
    std::uint64_t unit = 1;
    std::string suffix(end);
    if (suffix == "K" || suffix == "k" || suffix == "KiB")
        unit = 1ULL << 10;
    else if (suffix == "M" || suffix == "m" || suffix == "MiB")
        unit = 1ULL << 20;
    else if (suffix == "G" || suffix == "g" || suffix == "GiB")
        unit = 1ULL << 30;
    else if (!suffix.empty())
        return false;
    size = value * unit;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::uint64_t size = 64ULL << 20;
    std::uint64_t giant = 0;
    std::uint64_t seed = 4;
    std::string outputPath;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (argument == "--size" && hasValue) {
            if (!ParseSize(argv[++i], size)) {
                std::fprintf(stderr, "mpremark-mapgen: bad size '%s'\n", argv[i]);
                return 2;
            }
        } else if (argument == "--giant" && hasValue) {
            if (!ParseSize(argv[++i], giant)) {
                std::fprintf(stderr, "mpremark-mapgen: bad size '%s'\n", argv[i]);
                return 2;
            }
        } else if (argument == "--seed" && hasValue) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (outputPath.empty() && (argument == "-" || argument[0] != '-')) {
            outputPath = argument;
        } else {
            std::fputs(Usage, stderr);
            return 2;
        }
    }
    if (outputPath.empty()) {
        std::fputs(Usage, stderr);
        return 2;
    }

    std::FILE* file = outputPath == "-" ? stdout : std::fopen(outputPath.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "mpremark-mapgen: %s: %s\n", outputPath.c_str(), std::strerror(errno));
        return 1;
    }
    TOutput out(file);
    TMapWriter map(out, seed);
    map.Header();
    // The giant object goes in once half of the other objects are written.
    const std::uint64_t others = giant < size ? size - giant : 0;
    bool giantWritten = giant == 0;
    while (out.Written() < size && !out.Failed()) {
        if (!giantWritten && out.Written() >= others / 2) {
            map.GiantPolygon(giant);
            giantWritten = true;
            continue;
        }
        map.Object();
    }
    if (!giantWritten)
        map.GiantPolygon(giant);
    const bool flushed = out.Flush();
    const bool closed = (file == stdout ? std::fflush(file) : std::fclose(file)) == 0;
    if (!flushed || !closed) {
        std::fprintf(stderr, "mpremark-mapgen: %s: write failed\n", outputPath.c_str());
        return 1;
    }
    return 0;
}
