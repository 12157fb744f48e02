#include "host/pcbeditor/BoardWriter.h"

#include "host/pcbeditor/BoardSyntax.h"
#include "platform/winapi/FileReplace.h"

namespace host {

namespace {

// Not derived from std::exception, so WriteBoardText needs a separate catch for it.
struct Unwritable {
    std::string message;
};

// Keeps a reference to the board, which must outlive the writer and stay unchanged while it runs.
class Writer {
public:
    explicit Writer(const BoardData& b) : b_(b) {}

    std::string Write() {
        std::string out = "board\norigin " + std::to_string(b_.originX) + " " + std::to_string(b_.originY) + "\n";
        out += b_.imperial ? "units imperial\n" : "units metric\n";
        if (!b_.planes.empty()) {
            out += "planes";
            for (const std::string& p : b_.planes) out += " " + Text(p, "plane net name");
            out += "\n";
        }
        Section(out, Nets());
        Section(out, Footprints());
        Section(out, Components());
        Section(out, Primitives());
        Section(out, Classes());
        return out;
    }

private:
    static void Section(std::string& out, const std::string& lines) {
        // A section without records leaves no blank line behind.
        if (lines.empty()) return;
        out += "\n";
        out += lines;
    }

    static std::string Text(const std::string& text, const char* what, bool padReference = false) {
        std::string t;
        if (!FormatText(text, padReference, t))
            throw Unwritable{std::string("the ") + what + " \"" + text +
                             "\" cannot be written to a board file: it holds a line end, or a quote beside a blank"};
        return t;
    }

    static std::string Num(int64_t v) { return std::to_string(v); }

    // The net must be a valid index; callers test for NoNet first.
    std::string NetName(int net) const { return Text(b_.nets[net].name, "net name"); }

    std::string Nets() const {
        std::string s;
        for (const NetData& n : b_.nets) {
            s += "net " + Text(n.name, "net name");
            if (n.color) s += " color " + FormatColor(n.color);
            s += "\n";
        }
        return s;
    }

    // The name here defines the pad, so "@1" may stand bare; only a reference to it from a
    // component needs quotes.
    static std::string Pad(const PadDef& p) {
        std::string s = "pad " + Text(p.name, "pad name") + " " + Num(p.x) + " " + Num(p.y);
        if (p.rotation != 0) s += " rot " + FormatAngle(p.rotation);
        if (p.hole) s += " hole " + Num(p.hole);
        // The default depends on the hole: a drilled pad is taken to be on the multilayer, any
        // other on top. Only a layer that differs is written.
        uint8_t defaultLayer = p.hole ? sdk::PcbLayer_MultiLayer : sdk::PcbLayer_Top;
        if (p.layer != defaultLayer) s += " layer " + FormatLayer(p.layer);
        static const char* const names[3] = {"top", "inner", "bottom"};
        for (int i = 0; i < 3; ++i) {
            // Inner and bottom are compared with top, not with each other, and a missing one means
            // the same as top. Sizes 60, 60, 80 give "top" and "bottom"; 60, 80, 60 give "top" and
            // "inner".
            bool sameAsTop = p.shape[i] == p.shape[0] && p.xSize[i] == p.xSize[0] && p.ySize[i] == p.ySize[0];
            if (i > 0 && sameAsTop) continue;
            s += std::string(" ") + names[i] + " " + FormatShape(p.shape[i]) + " " + Num(p.xSize[i]) + " " +
                 Num(p.ySize[i]);
        }
        return s;
    }

    // The caller passes the layer that goes without saying: the top overlay within a footprint,
    // top or keepout for a free primitive. A width of 0 is left out too.
    static std::string Track(const LineDef& t, uint8_t defaultLayer) {
        std::string s = "track " + Num(t.x1) + " " + Num(t.y1) + " " + Num(t.x2) + " " + Num(t.y2);
        if (t.width) s += " width " + Num(t.width);
        if (t.layer != defaultLayer) s += " layer " + FormatLayer(t.layer);
        return s;
    }

    static std::string Arc(const ArcDef& a, uint8_t defaultLayer) {
        std::string s = "arc " + Num(a.cx) + " " + Num(a.cy) + " " + Num(a.radius) + " " + FormatAngle(a.start) + " " +
                        FormatAngle(a.end);
        if (a.width) s += " width " + Num(a.width);
        if (a.layer != defaultLayer) s += " layer " + FormatLayer(a.layer);
        return s;
    }

    static std::string Fill(const FillDef& f, uint8_t defaultLayer) {
        std::string s = "fill " + Num(f.x1) + " " + Num(f.y1) + " " + Num(f.x2) + " " + Num(f.y2);
        if (f.rotation != 0) s += " rot " + FormatAngle(f.rotation);
        if (f.layer != defaultLayer) s += " layer " + FormatLayer(f.layer);
        return s;
    }

    std::string Footprints() const {
        std::string s;
        for (const FootprintDef& f : b_.footprints) {
            s += "footprint " + Text(f.id, "footprint name");
            if (f.pattern != f.id) s += " pattern " + Text(f.pattern, "pattern");
            s += "\n";
            // Pads keep their stored order, since "@N" in a component counts places in this list.
            for (const PadDef& p : f.pads) s += "  " + Pad(p) + "\n";
            for (const LineDef& t : f.tracks) s += "  " + Track(t, sdk::PcbLayer_TopOverlay) + "\n";
            for (const ArcDef& a : f.arcs) s += "  " + Arc(a, sdk::PcbLayer_TopOverlay) + "\n";
            s += "end\n";
        }
        return s;
    }

    std::string Components() const {
        std::string s;
        for (const ComponentData& c : b_.components) {
            // Components hold an index into the footprints, which must be valid; the file gets the
            // footprint's name instead.
            const FootprintDef& f = b_.footprints[c.footprint];
            s += "comp " + Text(c.designator, "designator") + " " + Text(f.id, "footprint name") + " at " + Num(c.x) +
                 " " + Num(c.y);
            if (c.rotation != 0) s += " rot " + FormatAngle(c.rotation);
            if (c.bottom) s += " side bottom";
            if (c.movable == 0) s += " fixed";
            if (!c.comment.empty()) s += " comment " + Text(c.comment, "comment");
            s += "\n";
            // Entry i of padNets belongs to pad i of the footprint, so the list must not be longer
            // than the pads. Pads without a net get no line.
            for (size_t i = 0; i < c.padNets.size(); ++i) {
                if (c.padNets[i] == NoNet) continue;
                s += "  net " + PadReference(f, i) + " " + NetName(c.padNets[i]) + "\n";
            }
            s += "end\n";
        }
        return s;
    }

    // By name where the name tells the pad apart, else by its number.
    static std::string PadReference(const FootprintDef& f, size_t i) {
        const std::string& name = f.pads[i].name;
        int same = 0;
        for (const PadDef& p : f.pads) same += p.name == name;
        std::string t;
        // With pads named 1, 2, 2 the first is written as 1 and the third as @3. A name that
        // starts with @ and holds a quote cannot be written as a reference, and falls back to its
        // place as well.
        if (same == 1 && FormatText(name, true, t)) return t;
        return "@" + std::to_string(i + 1);
    }

    std::string Primitives() const {
        std::string s;
        for (const FreePrimitive& p : b_.primitives) {
            // The "keepout" prefix already tells the layer, so the default changes with it and no
            // "layer" follows. Pads, and primitives with a net, get the plain form with "layer
            // keepout" where it differs from their default.
            bool keepOut = p.Layer() == sdk::PcbLayer_KeepOut && p.kind != sdk::PcbKind_Pad && p.net == NoNet;
            uint8_t defaultLayer = keepOut ? sdk::PcbLayer_KeepOut : sdk::PcbLayer_Top;
            std::string line;
            switch (p.kind) {
                case sdk::PcbKind_Pad: line = Pad(p.pad); break;
                case sdk::PcbKind_Track: line = Track(p.line, defaultLayer); break;
                case sdk::PcbKind_Arc: line = Arc(p.arc, defaultLayer); break;
                default: line = Fill(p.fill, defaultLayer); break;
            }
            if (p.net != NoNet) line += " net " + NetName(p.net);
            s += (keepOut ? "keepout " : "") + line + "\n";
        }
        return s;
    }

    std::string Classes() const {
        std::string s;
        for (const auto& c : b_.classes) {
            s += "class " + Text(c->name, "class name");
            // Nets and components have words of their own; other member kinds are written as their
            // number.
            if (c->memberKind == sdk::PcbKind_Net)
                s += " nets";
            else if (c->memberKind == sdk::PcbKind_Component)
                s += " comps";
            else
                s += " kind " + Num(c->memberKind);
            if (c->superClass) s += " super";
            if (!c->members.empty()) {
                s += " members";
                for (const std::string& m : c->members) s += " " + Text(m, "class member");
            }
            s += "\n";
        }
        return s;
    }

    const BoardData& b_;
};

}  // namespace

bool WriteBoardText(const BoardData& board, std::string& out, std::string& error) {
    try {
        // The assignment happens only after Write has returned, so a throw leaves out as it was.
        out = Writer(board).Write();
        return true;
    } catch (const Unwritable& e) {
        error = e.message;
    } catch (const std::exception& e) {
        error = e.what();
    }
    return false;
}

bool WriteBoardFile(const BoardData& board, const std::string& path, std::string& error) {
    std::string text;
    if (!WriteBoardText(board, text, error)) {
        error = path + ": " + error;
        return false;
    }
    const win::files::ReplaceResult written = win::files::ReplaceFileContents(path, text);
    if (written.Ok()) return true;
    error = path + (written.status == win::files::ReplaceStatus::Failed ? ": cannot be written: " : ": ") +
            written.Reason() + (written.status == win::files::ReplaceStatus::Failed ? "" : ", it is not replaced");
    return false;
}

}  // namespace host
