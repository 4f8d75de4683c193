/*
 * Binds the names used in content files to the fields of the path types; the nested records
 * describe themselves through Describe.
 */
#include "engine/paths/PathTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/paths/RoadGraph.h"
#include "engine/paths/WaypointCircuit.h"

namespace eng {

void RoadEdge::Describe(FieldTable<RoadEdge>& t) {
    t.Field("from", &RoadEdge::from);
    t.Field("to", &RoadEdge::to);
}

void RoadNode::Describe(FieldTable<RoadNode>& t) { t.Field("position", &RoadNode::position); }

void RegisterPathTypes() {
    // RoadGraph's fields are private and reached by friendship. They are bound directly, bypassing
    // SetRoads and SetWidths.
    RegisterComponent<RoadGraph>("RoadGraph", [](TypeBuilder<RoadGraph>& f) {
        f.Field("laneWidth", &RoadGraph::laneWidth_);
        f.Field("roadWidth", &RoadGraph::roadWidth_);
        f.Field("nodes", &RoadGraph::nodes_);
        f.Field("edges", &RoadGraph::edges_);
    });
    RegisterComponent<WaypointCircuit>("WaypointCircuit",
                                       [](TypeBuilder<WaypointCircuit>& f) { f.Field("points", &WaypointCircuit::points); });
}

}  // namespace eng
