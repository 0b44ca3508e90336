// Features turned into screen shapes for drawing and picking: a point, a line, an area or a
// two-point segment in device pixels, lines and areas clipped to the view. A feature handle
// owns one shape builder; the shape it builds is handed to the renderer through a shape set
// of seven typed references, of which only the shape's own is present.
#pragma once

#include <cstdint>
#include <vector>

#include "CLineClipper.h"
#include "CProjection.h"
#include "IShapeFeatureSource.h"

// Positions of the parts of a shape and of the references of a shape set.
enum ShapePart : int { kShapePoint = 0, kShapePart1, kShapePart2, kShapeLine, kShapeArea, kShapeSegment, kShapePart6,
                       kShapePartCount };

class CShape {
public:
    virtual ~CShape() = default;
    CShape(const CShape&) = delete;
    CShape& operator=(const CShape&) = delete;

    // The attribute record of a point, line or segment; the decoder of an area.
    const void* attributes = nullptr;
    // parts[p] is this shape for its own position, else null.
    CShape* parts[kShapePartCount] = {};

protected:
    explicit CShape(ShapePart own) { parts[own] = this; }
};

class CPointShape final : public CShape {
public:
    CPointShape() : CShape(kShapePoint) {}
    ScreenPoint point{0, 0};
};

class CSegmentShape final : public CShape {
public:
    CSegmentShape() : CShape(kShapeSegment) {}
    ScreenPoint from{0, 0};
    ScreenPoint to{0, 0};
};

// The clipper's line result, copied.
class CLineShape final : public CShape {
public:
    CLineShape() : CShape(kShapeLine) {}
    std::vector<ScreenPoint> points;
    std::vector<uint16_t> partStarts;   // part count + 1 entries
};

// The clipper's polygon result, copied.
class CAreaShape final : public CShape {
public:
    CAreaShape() : CShape(kShapeArea) {}
    std::vector<ScreenPoint> points;
    std::vector<uint8_t> flags;
    std::vector<uint16_t> partStarts;
};

// The view a session's shape builders draw in.
struct CDrawContext {
    CProjection* projection = nullptr;
    CLineClipper* clipper = nullptr;
    IShapeScreenGrid* screenGrid = nullptr;   // may be absent
    const int* suppressSnap = nullptr;        // the snap test runs while it points to 0
    const IntRect* clipBox = nullptr;

    void Clear() { *this = CDrawContext{}; }
    // Gives the projection the cell's grid and extent, sets the clipper up for the cell and, by
    // mode (0 to 3), snaps the clipper to offset mode and sizes the screen grid's cells.
    void SetView(const CCellFrame& frame, int mode);
};

class CShapeBuilder {
public:
    // Takes the cursor over.
    CShapeBuilder(IShapeFeatureSource* cursor, CDrawContext* context);
    // Deletes the cursor and the current shape.
    virtual ~CShapeBuilder();
    CShapeBuilder(const CShapeBuilder&) = delete;
    CShapeBuilder& operator=(const CShapeBuilder&) = delete;

    // Stands the cursor on the feature of the cell's layer and keeps the cell; 0 when the
    // cursor found no such feature (the cell is kept all the same).
    int Bind(const CFeatureId& id, const CCellFrame* cell);
    void Unbind();
    // The shape of the current feature, or null: no cell, an unsupported kind, a record not
    // loaded or of the wrong geometry, a clip without output, an area outside 3 to 32767
    // points. refreshView sets the view from the cell first.
    CShape* Build(int mode, bool refreshView);

    CShape* Current() const { return m_shape; }
    uint8_t Kind() const { return m_kind; }
    IShapeFeatureSource* Source() const { return m_cursor; }

private:
    ScreenPoint ToView(ScreenPoint map) const;
    bool FillClipped(const ShapeFeatureRecord& record, int mode);

    IShapeFeatureSource* m_cursor;
    CShape* m_shape = nullptr;
    CDrawContext* m_context;
    const CCellFrame* m_cell = nullptr;
    uint8_t m_kind = 255;
};

// A typed reference on one part of a shape.
class CShapeRef {
public:
    CShapeRef() = default;
    explicit CShapeRef(const CShape* shape) : m_shape(shape) {}
    bool IsEmpty() const { return m_shape == nullptr; }
    // The geometry of the referenced shape, or null when empty or of another type.
    const CPointShape* GetPoints() const { return As<CPointShape>(kShapePoint); }
    const CLineShape* GetLines() const { return As<CLineShape>(kShapeLine); }
    const CAreaShape* GetAreas() const { return As<CAreaShape>(kShapeArea); }
    const CSegmentShape* GetSegments() const { return As<CSegmentShape>(kShapeSegment); }

private:
    // Only a shape of that type points its part of that position at itself.
    template <typename T>
    const T* As(ShapePart part) const
    {
        return m_shape != nullptr && m_shape->parts[part] == m_shape ? static_cast<const T*>(m_shape) : nullptr;
    }

    const CShape* m_shape = nullptr;
};

class CShapeSet {
public:
    void Init();
    void Attach(const CShape* shape);
    void Destroy() { Init(); }
    const CShape* Source() const { return m_source; }

    // Null unless the source provides that part.
    const CShapeRef* GetPointRef() const { return Get(kShapePoint); }
    const CShapeRef* GetLineRef() const { return Get(kShapeLine); }
    const CShapeRef* GetAreaRef() const { return Get(kShapeArea); }
    const CShapeRef* GetSegmentRef() const { return Get(kShapeSegment); }

private:
    const CShapeRef* Get(ShapePart part) const;

    const CShape* m_source = nullptr;
    CShapeRef m_refs[kShapePartCount];
};
