#pragma once

// Kinds of sketch relation, as the host stores them (sgRelation_s::kind) and
// as callers pass them to sgSketch::addConstraint and its kin. The sketch
// keeps int in its signatures; callers pass and compare these names.
enum sgConstraintType_e : int {
    // Distance between two points (also the kind of a length display dimension).
    sgConstraintDistance = 1,
    // A curve tangent to another (arc to line, spline to line).
    sgConstraintTangent = 6,
    // Two lines parallel; also the offset relation of a line to an axis it
    // runs beside at a distance.
    sgConstraintParallel = 7,
    // Two lines at right angles; also a line square to a surface.
    sgConstraintPerpendicular = 8,
    // A point or line tied to another entity: a route point, or a clip axis
    // the line lies on.
    sgConstraintCoincident = 9,
    // Added together with a parallel or coincident relation when a line is
    // first related to an axis.
    sgConstraintAxisCompanion = 14,
    // One entity held where it is.
    sgConstraintFixed = 17,
    // Two lines on one line.
    sgConstraintCollinear = 27,
    // A second kind that puts a line on an axis; removed together with
    // sgConstraintCoincident.
    sgConstraintOnAxis = 32,
    // Join two points: carried out at once, never stored.
    sgConstraintMergePoints = 42,
    // The join that the host may keep between the two pieces of a split
    // segment (the stand-in keeps sgConstraintTangent there).
    sgConstraintSplitJoin = 62,
    // A line along the global Z axis.
    sgConstraintAlongZ = 50,
    // A line along the global X axis.
    sgConstraintAlongX = 64,
    // A line along the global Y axis.
    sgConstraintAlongY = 65,
    // Two points held symmetric about a line: a relation of three
    // geometries that names the points it holds.
    sgConstraintSymmetric = 13,
};
