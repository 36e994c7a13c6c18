// The scene (picture/scene.h) as the on-screen picture draws it: its lines as segments in
// the view's inks and dashes, and a chosen point's boundaries and rays.
#include "picture/viewparts.h"

namespace viewpic {
std::vector<segment> lines(const pic::scene& s) {
    std::vector<segment> v;
    // A repeated edge lies under an edge, whose ink outranks its own.
    for (const pic::dropped& d : s.drop) v.push_back({d.x0, d.y0, d.x1, d.y1, i_drop, d_dashed});
    for (const pic::cut& c : s.cuts) v.push_back({c.x0, c.y, c.x1, c.y, i_cut, d_dotted});
    for (const list_rebro* r = listreb; r; r = r->next)
        v.push_back({r->a->x, r->a->y, r->b->x, r->b->y, i_edge, d_solid});
    return v;
}

void answers(const pic::scene& s, const pic::point& p, std::vector<segment>& segs) {
    // The view has no frame to end at: a ray without an edge runs on out of sight, from a
    // point on the frame's side or beyond it as from one within (against the frame's own
    // sides such a ray would have no length).
    pic::frame open = s.f;
    open.x0 = p.x - 1e7;
    open.x1 = p.x + 1e7;
    for (const pic::ray& r : pic::rays(open, p, p.x)) segs.push_back({r.x0, r.y, r.x1, r.y, i_ray, d_solid});
    if (p.lt) segs.push_back({p.lt->a->x, p.lt->a->y, p.lt->b->x, p.lt->b->y, i_left, d_solid});
    if (p.rt) segs.push_back({p.rt->a->x, p.rt->a->y, p.rt->b->x, p.rt->b->y, i_right, d_solid});
}
}  // namespace viewpic
