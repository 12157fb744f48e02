/*
 * Turns the text of a board file into a BoardData, or into one message that names the file and the
 * line. ReadBoardFile loads the bytes and hands them to ReadBoardText, which runs a Reader over
 * them and turns whatever it throws into the error text. The Reader splits each line into tokens
 * and sends them to one method per kind of record; these methods take tokens from left to right
 * through a shared position. An open footprint or component changes what a line means until its
 * "end". Names are resolved as they are read, so nets and footprints come before the records that
 * refer to them. The first error ends the reading and the partly built board is dropped.
 */
#include "host/pcbeditor/BoardReader.h"

#include "host/pcbeditor/BoardSyntax.h"
#include "host/pcbeditor/Geometry.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace host {

namespace {

// The text is a view into the board text, so a token is good only while that text lives and must
// be copied into a string to be kept. The quoted flag stays with it because a quoted word counts
// as a name or text, never as a keyword, option or number.
struct Token {
    std::string_view text;
    bool quoted = false;
};

// Not derived from std::exception, so ReadBoardText catches it on its own: this message already
// has its file and line, while other exceptions still need the name put in front.
struct BoardError {
    std::string message;
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Serves one Read: the board is moved out at the end, while the line count and the name tables
// keep their contents. It holds views and a reference to the caller's text and name, so both must
// outlive it.
class Reader {
public:
    Reader(std::string_view text, const std::string& name) : text_(text), name_(name) {}

    std::unique_ptr<BoardData> Read() {
        board_ = std::make_unique<BoardData>();
        size_t at = 0;
        while (at < text_.size()) {
            size_t end = text_.find('\n', at);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view line = text_.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // Steps over the line end. A last line without one puts this past the size, which ends
            // the loop; a text that does end in a line end gives no extra empty line.
            at = end + 1;
            // Counted before the line is looked at, so the first line is 1 and blank and comment
            // lines count too. Everything that fails below reports this number.
            ++line_;
            Tokenize(line);
            if (!tokens_.empty()) Record();
        }
        if (block_ != Block::None) {
            // Points the message at the line that opened the block, not at the end of the file.
            line_ = blockLine_;
            Fail(std::string(block_ == Block::Footprint ? "footprint " : "component ") + Quoted(blockName_) +
                 " is not closed: expected \"end\" before the end of the file");
        }
        if (!sawBoard_) {
            line_ = std::max(line_, 1);
            Fail("expected \"board\" as the first record, found the end of the file");
        }
        return std::move(board_);
    }

private:
    enum class Block { None, Footprint, Component };

    // The single way out on bad input. Since it never returns, callers may go on as if their check
    // had passed: the parsed value is set, the name was found, and Option needs no return after
    // its last line.
    [[noreturn]] void Fail(const std::string& what) const {
        throw BoardError{name_ + ":" + std::to_string(line_) + ": " + what};
    }

    // Replaces the tokens of the line before and sets the position back to the first, so
    // references got from Next end here. A quote opens a text only where a token starts: a"b is
    // one plain token, and so is A#1.
    void Tokenize(std::string_view line) {
        tokens_.clear();
        pos_ = 0;
        size_t i = 0, n = line.size();
        auto blank = [&](size_t k) { return line[k] == ' ' || line[k] == '\t'; };
        while (i < n) {
            while (i < n && blank(i)) ++i;
            if (i == n || line[i] == '#') break;  // a comment starts only where a token would
            if (line[i] == '"') {
                // There is no escape for a quote: the next one closes the text. Blanks and "#" in
                // between are kept, and "" gives a token with no characters, which still counts as
                // a token.
                size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) Fail("expected a closing quote before the end of the line");
                tokens_.push_back({line.substr(i + 1, close - i - 1), true});
                NoCarriageReturn(tokens_.back().text);
                i = close + 1;
                // Without this, "A"B would quietly become two tokens.
                if (i < n && !blank(i))
                    Fail("expected a blank after the closing quote, found " + Quoted(line.substr(i, 1)));
            } else {
                size_t start = i;
                while (i < n && !blank(i)) ++i;
                tokens_.push_back({line.substr(start, i - start), false});
                NoCarriageReturn(tokens_.back().text);
            }
        }
    }

    // The writer refuses a text with a line end, so a board holding one
    // could never be saved.
    void NoCarriageReturn(std::string_view token) const {
        // Read has already taken one carriage return off the end of the line, so files with CR LF
        // line ends pass; what is found here lies inside the line or is a second one at its end.
        const size_t cr = token.find('\r');
        if (cr == std::string_view::npos) return;
        Fail("expected a text without a carriage return, found one after " + Quoted(token.substr(0, cr)));
    }

    // ------------------------------------------------------------ tokens
    bool More() const { return pos_ < tokens_.size(); }

    std::string Describe() const { return More() ? Quoted(tokens_[pos_].text) : "the end of the line"; }

    // Takes the token even if the caller then refuses it, so callers quote the returned token in
    // their message; Describe would already show the one after it.
    const Token& Next(const std::string& what) {
        if (!More()) Fail("expected " + what + ", found the end of the line");
        return tokens_[pos_++];
    }

    // Moves on only when the word matches. Callers can therefore try one word after another and,
    // when none fits, let Describe name the token that is still waiting.
    bool Keyword(std::string_view word) {
        if (More() && !tokens_[pos_].quoted && tokens_[pos_].text == word) {
            ++pos_;
            return true;
        }
        return false;
    }

    void EndOfLine(const std::string& what) {
        if (More()) Fail("expected " + what + ", found " + Describe());
    }

    int32_t Int(const std::string& what) {
        const Token& t = Next(what);
        int32_t v;
        if (t.quoted || !ParseInt32(t.text, v))
            Fail("expected " + what + " (a whole number from -2147483648 to 2147483647), found " + Quoted(t.text));
        return v;
    }

    int32_t Size(const std::string& what) {
        const Token& t = Next(what);
        int32_t v;
        if (t.quoted || !ParseInt32(t.text, v) || v < 0)
            Fail("expected " + what + " (a whole number from 0 to 2147483647), found " + Quoted(t.text));
        return v;
    }

    // Every angle of the file passes through here, so rotations and arc ends are stored
    // normalized, whatever number of turns was written.
    double Angle(const std::string& what) {
        const Token& t = Next(what);
        double v;
        if (t.quoted || !ParseAngle(t.text, v)) Fail("expected " + what + " (a number of degrees), found " + Quoted(t.text));
        return NormalizeDegrees(v);
    }

    uint8_t Layer(const std::string& what) {
        const Token& t = Next(what);
        uint8_t v;
        if (t.quoted || !ParseLayer(t.text, v))
            Fail("expected " + what + " (top, bottom, topoverlay, bottomoverlay, keepout, multi or 1 to 255), found " +
                 Quoted(t.text));
        return v;
    }

    uint8_t Shape(const std::string& what) {
        const Token& t = Next(what);
        uint8_t v;
        if (t.quoted || !ParseShape(t.text, v))
            Fail("expected " + what + " (none, round, rect, octagon or 0 to 255), found " + Quoted(t.text));
        return v;
    }

    // A name or text; longer than its field is refused, since two names cut
    // alike would become one.
    std::string Text(const std::string& what, size_t capacity) {
        const Token& t = Next(what);
        // Counts bytes, so a character that UTF-8 writes in two bytes counts twice. A text of
        // exactly the capacity passes. Quoted and plain tokens are both accepted.
        if (t.text.size() > capacity)
            Fail("expected " + what + " of at most " + std::to_string(capacity) + " characters, found " +
                 Quoted(t.text) + " (" + std::to_string(t.text.size()) + " characters)");
        return std::string(t.text);
    }

    // The next option word of a record, each at most once.
    std::string_view Option(std::initializer_list<std::string_view> allowed, std::vector<std::string_view>& seen) {
        // Reads the token without a bounds check, so callers test More() first.
        const Token& t = tokens_[pos_];
        for (std::string_view a : allowed) {
            if (t.quoted || t.text != a) continue;
            for (std::string_view s : seen)
                if (s == a) Fail(Quoted(a) + " is given twice");
            // The list belongs to the caller and lasts for one record, so it is declared outside
            // the caller's loop. It keeps the view from the allowed list, which callers fill with
            // literals, so the entries stay valid.
            seen.push_back(a);
            ++pos_;
            return a;
        }
        std::string list;
        for (std::string_view a : allowed) list += std::string(a) + ", ";
        Fail("expected " + list + "or the end of the line, found " + Quoted(t.text));
    }

    // Gives the net's index in the board's list, not its handle. Nets are only ever appended while
    // reading, so an index once given stays right.
    int NetRef(const std::string& what) {
        const Token& t = Next(what);
        auto it = nets_.find(std::string(t.text));
        if (it == nets_.end()) Fail("unknown net " + Quoted(t.text) + ": a net is defined before it is used");
        return it->second.index;
    }

    // ------------------------------------------------------------ records
    void Record() {
        const Token& first = tokens_[0];
        // A quoted first token matches no record word, so a line that begins with "net" in quotes
        // is refused.
        std::string_view word = first.quoted ? std::string_view() : first.text;
        if (!sawBoard_) {
            if (word != "board") Fail("expected \"board\" as the first record, found " + Quoted(first.text));
            pos_ = 1;
            EndOfLine("the end of the line after \"board\"");
            sawBoard_ = true;
            return;
        }
        pos_ = 1;
        // An open block gets the line before the top-level words are tried, because the same words
        // mean other things there: "net" defines a net outside, but connects a pad inside a
        // component. It also keeps blocks from nesting.
        if (block_ == Block::Footprint) return FootprintLine(word);
        if (block_ == Block::Component) return ComponentLine(word);
        if (word == "board") Fail("\"board\" is given twice");
        if (word == "origin") return Origin();
        if (word == "units") return Units();
        if (word == "planes") return Planes();
        if (word == "net") return Net();
        if (word == "footprint") return Footprint();
        if (word == "comp") return Component();
        if (word == "pad" || word == "track" || word == "arc" || word == "fill") return FreeRecord(word, false);
        if (word == "keepout") return KeepOut();
        if (word == "class") return Class();
        if (word == "end") Fail("\"end\" without a footprint or component to close");
        Fail("expected a record (origin, units, planes, net, footprint, comp, pad, track, arc, fill, keepout or "
             "class), found " +
             Quoted(first.text));
    }

    // Takes 0 as not seen yet, which works because lines count from 1.
    void Once(int& seenAt, const char* what) {
        if (seenAt) Fail(Quoted(what) + " is given twice, first at line " + std::to_string(seenAt));
        seenAt = line_;
    }

    void Origin() {
        Once(originLine_, "origin");
        board_->originX = Int("the origin's x");
        board_->originY = Int("the origin's y");
        EndOfLine("the end of the line after the origin");
    }

    void Units() {
        Once(unitsLine_, "units");
        if (Keyword("imperial")) {
            board_->imperial = true;
        } else if (Keyword("metric")) {
            board_->imperial = false;
        } else {
            Fail("expected imperial or metric, found " + Describe());
        }
        EndOfLine("the end of the line after the units");
    }

    // The names are stored as they stand and not looked up among the nets, so this record may come
    // before the nets it names.
    void Planes() {
        Once(planesLine_, "planes");
        if (!More()) Fail("expected the name of a plane net, found the end of the line");
        while (More()) {
            if (board_->planes.size() == 4) Fail("expected at most 4 plane nets, found " + Describe());
            board_->planes.push_back(Text("a plane net name", LongTextCapacity));
        }
    }

    void Net() {
        NetData n;
        n.name = Text("a net name", NetNameCapacity);
        std::vector<std::string_view> seen;
        while (More())
            if (Option({"color"}, seen) == "color") {
                const Token& t = Next("the net's colour");
                if (t.quoted || !ParseColor(t.text, n.color))
                    Fail("expected the net's colour (0 to 0xFFFFFFFF), found " + Quoted(t.text));
            }
        // The index is the size of the list before the net is appended, so the push below must
        // follow with nothing added in between. The line is kept to tell where the first
        // definition was when the name comes again.
        auto [it, fresh] = nets_.try_emplace(n.name, Known{static_cast<int>(board_->nets.size()), line_});
        if (!fresh) Fail("net " + Quoted(n.name) + " is defined twice, first at line " + std::to_string(it->second.line));
        board_->nets.push_back(std::move(n));
    }

    void Footprint() {
        FootprintDef f;
        f.id = Text("a footprint name", PatternCapacity);
        // The id is the name that comp records look up; the pattern is separate and equals the id
        // unless the option gives another.
        f.pattern = f.id;
        std::vector<std::string_view> seen;
        while (More())
            if (Option({"pattern"}, seen) == "pattern") f.pattern = Text("the footprint's pattern", PatternCapacity);
        auto [it, fresh] = footprints_.try_emplace(f.id, Known{static_cast<int>(board_->footprints.size()), line_});
        if (!fresh)
            Fail("footprint " + Quoted(f.id) + " is defined twice, first at line " + std::to_string(it->second.line));
        blockName_ = f.id;
        board_->footprints.push_back(std::move(f));
        Open(Block::Footprint);
    }

    void Open(Block b) {
        block_ = b;
        blockLine_ = line_;
    }

    void FootprintLine(std::string_view word) {
        FootprintDef& f = board_->footprints.back();
        if (word == "pad") {
            // Pad, Track and Arc always want somewhere to put a net. In a footprint the net option
            // is not allowed, so this stays NoNet and is dropped; the nets of footprint pads come
            // from each component.
            int net;
            f.pads.push_back(Pad(false, net));
        } else if (word == "track") {
            int net;
            f.tracks.push_back(Track(sdk::PcbLayer_TopOverlay, false, net));
        } else if (word == "arc") {
            int net;
            f.arcs.push_back(Arc(sdk::PcbLayer_TopOverlay, false, net));
        } else if (word == "end") {
            EndOfLine("the end of the line after \"end\"");
            // Waits for "end" because the extent depends on all the pads, tracks and arcs of the
            // footprint.
            f.extentSum = LocalExtentSum(f);
            block_ = Block::None;
        } else {
            Fail("expected pad, track, arc or end in footprint " + Quoted(f.id) + " begun at line " +
                 std::to_string(blockLine_) + ", found " + Quoted(tokens_[0].text));
        }
    }

    // Reads, for example, comp U1 DIP8 at 100 200 rot 90 side bottom: the name, the footprint, the
    // word "at" and the position in fixed order, then the options in any order.
    void Component() {
        ComponentData c;
        c.designator = Text("a component designator", TextCapacity);
        const Token& fp = Next("the component's footprint");
        auto it = footprints_.find(std::string(fp.text));
        if (it == footprints_.end())
            Fail("unknown footprint " + Quoted(fp.text) + ": a footprint is defined before the components that use it");
        c.footprint = it->second.index;
        // Blocks do not nest, so the footprint is closed and its pad count is final. ComponentLine
        // uses pad indexes on this list unchecked, so the two must keep the same length.
        c.padNets.assign(board_->footprints[c.footprint].pads.size(), NoNet);
        if (!Keyword("at")) Fail("expected \"at\" and the component's position, found " + Describe());
        c.x = Int("the component's x");
        c.y = Int("the component's y");
        std::vector<std::string_view> seen;
        while (More()) {
            std::string_view o = Option({"rot", "side", "fixed", "comment"}, seen);
            if (o == "rot") {
                c.rotation = Angle("the component's rotation");
            } else if (o == "side") {
                if (Keyword("top")) {
                    c.bottom = false;
                } else if (Keyword("bottom")) {
                    c.bottom = true;
                } else {
                    Fail("expected top or bottom for the component's side, found " + Describe());
                }
            } else if (o == "fixed") {
                c.movable = 0;
            } else {
                c.comment = Text("the component's comment", TextCapacity);
            }
        }
        blockName_ = c.designator;
        board_->components.push_back(std::move(c));
        Open(Block::Component);
    }

    // Connects one pad to a net. The pad is given by name or, when footprint pads share a name, by
    // its place in the footprint, counted from 1.
    void ComponentLine(std::string_view word) {
        ComponentData& c = board_->components.back();
        const FootprintDef& f = board_->footprints[c.footprint];
        if (word == "end") {
            EndOfLine("the end of the line after \"end\"");
            block_ = Block::None;
            return;
        }
        if (word != "net")
            Fail("expected net or end in component " + Quoted(c.designator) + " begun at line " +
                 std::to_string(blockLine_) + ", found " + Quoted(tokens_[0].text));
        const Token& pad = Next("a pad name or @ and its number");
        int index = -1;
        int place;
        // With net @3 GND the place is 3 and the index 2, and a footprint of two pads refuses it.
        // A quoted "@3" is looked up as a name instead, so a pad that is really called that can
        // still be reached.
        if (!pad.quoted && ParsePadIndex(pad.text, place)) {
            if (static_cast<size_t>(place) > f.pads.size())
                Fail("expected a pad of footprint " + Quoted(f.id) + ", which has " + std::to_string(f.pads.size()) +
                     " pads, found " + Quoted(pad.text));
            index = place - 1;
        } else {
            int count = 0;
            for (size_t i = 0; i < f.pads.size(); ++i)
                if (f.pads[i].name == pad.text) {
                    // Keeps the first match but goes on counting, so the message about a shared
                    // name can give the number of pads and a usable example such as @2.
                    if (count++ == 0) index = static_cast<int>(i);
                }
            if (count == 0) Fail("expected a pad of footprint " + Quoted(f.id) + ", found " + Quoted(pad.text));
            if (count > 1)
                Fail("footprint " + Quoted(f.id) + " has " + std::to_string(count) + " pads named " +
                     Quoted(pad.text) + ": expected the pad's number instead, as @" + std::to_string(index + 1));
        }
        int net = NetRef("the pad's net");
        EndOfLine("the end of the line after the pad's net");
        // Refuses a second net for a pad even when it is the same one.
        if (c.padNets[index] != NoNet)
            Fail("pad @" + std::to_string(index + 1) + " of component " + Quoted(c.designator) +
                 " already has net " + Quoted(board_->nets[c.padNets[index]].name));
        c.padNets[index] = net;
    }

    void ShapeAndSizes(PadDef& p, int i, const std::string& layer) {
        p.shape[i] = Shape("the pad's " + layer + " shape");
        p.xSize[i] = Size("the pad's " + layer + " x size");
        p.ySize[i] = Size("the pad's " + layer + " y size");
    }

    // The options come in any order, so defaults are filled in only after the loop. With hole 30
    // bottom rect 50 50 top round 60 60, the inner shape becomes round 60 by 60, the bottom stays
    // rect 50 by 50 and the layer becomes multi.
    PadDef Pad(bool free, int& net) {
        PadDef p;
        net = NoNet;
        p.name = Text("a pad name", PadNameCapacity);
        p.x = Int("the pad's x");
        p.y = Int("the pad's y");
        bool given[3] = {};
        bool layerGiven = false;
        std::vector<std::string_view> seen;
        while (More()) {
            std::string_view o = free ? Option({"rot", "hole", "layer", "top", "inner", "bottom", "net"}, seen)
                                      : Option({"rot", "hole", "layer", "top", "inner", "bottom"}, seen);
            if (o == "rot") {
                p.rotation = Angle("the pad's rotation");
            } else if (o == "hole") {
                p.hole = Size("the pad's hole size");
            } else if (o == "layer") {
                p.layer = Layer("the pad's layer");
                layerGiven = true;
            } else if (o == "net") {
                net = NetRef("the pad's net");
            } else {
                int i = o == "top" ? 0 : o == "inner" ? 1 : 2;
                ShapeAndSizes(p, i, std::string(o));
                given[i] = true;
            }
        }
        if (!given[0]) Fail("expected \"top\" and the pad's top shape and sizes, found the end of the line");
        for (int i = 1; i < 3; ++i)
            if (!given[i]) {
                p.shape[i] = p.shape[0];
                p.xSize[i] = p.xSize[0];
                p.ySize[i] = p.ySize[0];
            }
        // Looks at layerGiven and not at the layer's value, so a layer that the file names wins
        // over the one implied by the hole.
        if (!layerGiven) p.layer = p.hole ? sdk::PcbLayer_MultiLayer : sdk::PcbLayer_Top;
        return p;
    }

    // Free primitives may name a layer and a net; keep-out ones neither.
    LineDef Track(uint8_t layer, bool free, int& net) {
        LineDef t;
        net = NoNet;
        t.layer = layer;
        t.x1 = Int("the track's x1");
        t.y1 = Int("the track's y1");
        t.x2 = Int("the track's x2");
        t.y2 = Int("the track's y2");
        std::vector<std::string_view> seen;
        while (More()) {
            // The layer passed in does two jobs: it is the default, and keep-out cuts the options
            // down to the width. The choice goes by this parameter, not by what a layer option has
            // set meanwhile.
            std::string_view o = layer == sdk::PcbLayer_KeepOut ? Option({"width"}, seen)
                                 : free                         ? Option({"width", "layer", "net"}, seen)
                                                                : Option({"width", "layer"}, seen);
            if (o == "width") t.width = Size("the track's width");
            if (o == "layer") t.layer = Layer("the track's layer");
            if (o == "net") net = NetRef("the track's net");
        }
        return t;
    }

    ArcDef Arc(uint8_t layer, bool free, int& net) {
        ArcDef a;
        net = NoNet;
        a.layer = layer;
        a.cx = Int("the arc's centre x");
        a.cy = Int("the arc's centre y");
        a.radius = Size("the arc's radius");
        a.start = Angle("the arc's start angle");
        a.end = Angle("the arc's end angle");
        std::vector<std::string_view> seen;
        while (More()) {
            std::string_view o = layer == sdk::PcbLayer_KeepOut ? Option({"width"}, seen)
                                 : free                         ? Option({"width", "layer", "net"}, seen)
                                                                : Option({"width", "layer"}, seen);
            if (o == "width") a.width = Size("the arc's width");
            if (o == "layer") a.layer = Layer("the arc's layer");
            if (o == "net") net = NetRef("the arc's net");
        }
        return a;
    }

    // Has no flag for free primitives as Track and Arc do, because footprints take no fills.
    FillDef Fill(uint8_t layer, int& net) {
        FillDef f;
        net = NoNet;
        f.layer = layer;
        f.x1 = Int("the fill's x1");
        f.y1 = Int("the fill's y1");
        f.x2 = Int("the fill's x2");
        f.y2 = Int("the fill's y2");
        std::vector<std::string_view> seen;
        while (More()) {
            std::string_view o = layer == sdk::PcbLayer_KeepOut ? Option({"rot"}, seen)
                                                                : Option({"rot", "layer", "net"}, seen);
            if (o == "rot") f.rotation = Angle("the fill's rotation");
            if (o == "layer") f.layer = Layer("the fill's layer");
            if (o == "net") net = NetRef("the fill's net");
        }
        return f;
    }

    // Expects one of the four words, which both callers have checked; anything but pad, track and
    // arc is read as a fill. A pad does not use the layer chosen here, since Pad finds its own
    // default.
    void FreeRecord(std::string_view word, bool keepOut) {
        FreePrimitive p;
        uint8_t layer = keepOut ? sdk::PcbLayer_KeepOut : sdk::PcbLayer_Top;
        if (word == "pad") {
            p.kind = sdk::PcbKind_Pad;
            p.pad = Pad(true, p.net);
        } else if (word == "track") {
            p.kind = sdk::PcbKind_Track;
            p.line = Track(layer, true, p.net);
        } else if (word == "arc") {
            p.kind = sdk::PcbKind_Arc;
            p.arc = Arc(layer, true, p.net);
        } else {
            p.kind = sdk::PcbKind_Fill;
            p.fill = Fill(layer, p.net);
        }
        board_->primitives.push_back(std::move(p));
    }

    void KeepOut() {
        const Token& t = Next("track, arc or fill after \"keepout\"");
        if (t.quoted || (t.text != "track" && t.text != "arc" && t.text != "fill"))
            Fail("expected track, arc or fill after \"keepout\", found " + Quoted(t.text));
        // The next token is now the first one after the shape word, just where Record leaves the
        // position for a record without "keepout".
        FreeRecord(t.text, true);
    }

    void Class() {
        auto c = std::make_unique<ClassData>();
        c->name = Text("a class name", ClassNameCapacity);
        if (Keyword("nets")) {
            c->memberKind = sdk::PcbKind_Net;
        } else if (Keyword("comps")) {
            c->memberKind = sdk::PcbKind_Component;
        } else if (Keyword("kind")) {
            int32_t k = Int("the class's member kind");
            if (k < 0 || k > 255) {
                // Int has already taken the number, so this steps back for Describe to name it:
                // kind 300 reports "300", not what follows it.
                --pos_;
                Fail("expected the class's member kind (0 to 255), found " + Describe());
            }
            c->memberKind = static_cast<uint8_t>(k);
        } else {
            Fail("expected nets, comps or kind and a number for the class's members, found " + Describe());
        }
        if (Keyword("super")) c->superClass = 1;
        // Takes the rest of the line, so "super" has to come before it; after it, that word is a
        // member like any other. Members are not looked up, so a class may name nets or components
        // that are defined further down, and it may have none.
        if (Keyword("members")) {
            while (More()) c->members.push_back(Text("a member name", LongTextCapacity));
        }
        EndOfLine("super, members or the end of the line");
        board_->classes.push_back(std::move(c));
    }

    // What the name tables keep for a net or footprint: its index in the board's list and the line
    // that defined it, for the message about a second definition.
    struct Known {
        int index;
        int line;
    };

    std::string_view text_;
    const std::string& name_;
    int line_ = 0;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    std::unique_ptr<BoardData> board_;
    bool sawBoard_ = false;
    int originLine_ = 0, unitsLine_ = 0, planesLine_ = 0;
    Block block_ = Block::None;
    int blockLine_ = 0;
    // A copy for the message about an unclosed block, since the record itself has been moved into
    // the board by then.
    std::string blockName_;
    std::unordered_map<std::string, Known> nets_;
    std::unordered_map<std::string, Known> footprints_;
};

}  // namespace

// Returns null exactly when it has set the error; on success the error is left as it was.
std::unique_ptr<BoardData> ReadBoardText(std::string_view text, const std::string& name, std::string& error) {
    try {
        return Reader(text, name).Read();
    } catch (const BoardError& e) {
        error = e.message;
    } catch (const std::exception& e) {
        // Covers what the library throws, such as a failed allocation. No line is known here, so
        // the message has only the name.
        error = name + ": " + e.what();
    }
    return nullptr;
}

std::unique_ptr<BoardData> ReadBoardFile(const std::string& path, std::string& error) {
    std::error_code ec;
    // Asked first because on some platforms a folder can be opened as a stream and fails only when
    // read. With the error code this does not throw; a path that does not exist gives false and
    // gets its message from the open below.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": cannot be read: it is a folder";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return nullptr;
    }
    // The view points into the stream's own buffer, so the stream must live until the call
    // returns. The board keeps copies of its names, not views, and can outlast it.
    return ReadBoardText(text.view(), path, error);
}

}  // namespace host
