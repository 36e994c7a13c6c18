// The point-location geometry: the planar graph (vertex and edge lists in their sorted
// orders), the trapezoid search tree and its descent. It uses no screen, key or file code;
// the texts the computation writes are task/report.h.
#pragma once

struct list_vershina {   // a vertex, stored once however many edges meet there
    float x;
    float y;
    list_vershina* next;
};

struct list_rebro {      // an edge, a the lower end (a.y < b.y)
    list_vershina* a;
    list_vershina* b;
    list_rebro* next;
};

struct list_adr_rebro {  // a cell of a working chain of edges
    list_rebro* r;
    list_adr_rebro* next;
};

struct list_knots {      // a tree node: an edge node when reb is set, else a median node
    float y;             // median node: the split value
    list_rebro* reb;
    list_knots* left;    // left of the edge / the lower slab
    list_knots* right;   // right of the edge / the upper slab
};

// The model, shared by graph.cpp, tree.cpp, rankedtree.cpp, task/query.cpp and task/report.cpp.
extern list_vershina* listver;   // by y, largest first
extern list_rebro* listreb;      // by a.y, largest first
extern float bymin, bymax;       // vertical extent of the vertex list
extern list_knots* root_tree;

// The graph (graph.cpp).
void initreb(const float* mm);   // start X, start Y, end X, end Y
// n edges of four floats each, as n calls of initreb would add them, in one go when the
// model is empty (the lists are linked once at the end).
void initrebs(const float* mm, int n);
list_vershina* initver(float x, float y);
void clearmodel();               // releases the edges and the vertices, empties both lists
int graphblocks();               // tracked blocks that hold the vertices and the edges

// The tree (tree.cpp; the construction from ranks and the search, rankedtree.cpp).
int over(const list_rebro* reb, float y0, float y1);
int intern(const list_rebro* reb, float y0, float y1);
// The side of an end in single precision (tree.cpp): called by no construction or search,
// which take the side exactly (leftof below); the tests measure against it.
int cmpvr(const list_vershina* v, const list_rebro* r);
int lefter(const list_rebro* r1, const list_rebro* r2);
void appreb(list_rebro* reb, list_adr_rebro** adr0);
void initmed(float y0, float y1);
void appmed(float y);
void infomed(const list_rebro* reb);
float getmed();
list_knots* trapezium(float ymin, float ymax, const list_adr_rebro* ladr1);
list_knots* balance(list_knots** pnt, int num);
void clearlist(list_adr_rebro* adr);
void deltree(list_knots* rtr);   // a tree maketree built whole, or a tree of trapezium
// The fast descent's answers by the edges' ranks: *lt and *rt the ranks of the boundaries,
// -1 for none; rankededges gives the edge of each rank. False, with nothing done, for a
// tree not built from ranks.
bool rankedfind(const list_knots* rootree, float x, float y, int* lt, int* rt);
// The tree was built from ranks: its edges then meet nowhere but in shared ends.
bool fromranks(const list_knots* rootree);
list_rebro* const* rankededges(const list_knots* rootree);
// Tracked blocks that hold the nodes of a tree maketree or trapezium built.
int treeblocks(const list_knots* rtr);
// The whole construction: the tree trapezium gives over bymin..bymax for a chain of the
// edge list; none when there is no edge. Edges in one left-to-right order are built
// through their ranks (geometry/order.h), any other input by trapezium itself.
list_knots* maketree();
// The threads a construction from ranks may use for a large graph (1, as at the start: the
// calling one alone); the tree is the same for every number.
void treethreads(int n);
// The same tree always by trapezium, as the rules state it. (Both with the record of their
// steps: geometry/buildlog.h.)
list_knots* maketree_literal();
// Times balance had to take a median node as a root since the last call (the " error
// list " check; the construction never leads there).
int balfaults();

// The side of the point (x, y) against the line of the edge r, exactly: 1 when the point
// lies on the line or left of it (geometry/side.h). cmpvr is the same question in the single
// precision of the rules, which misjudges points within about a hundredth of an edge; no
// answer depends on it.
int leftof(const list_rebro* r, float x, float y);

// The search of the point (x, y): its left and right boundary edges, where there are any
// (*lt and *rt are only overwritten). treesearch is the reference: node by node over the
// tree's nodes as the rules give the search, with leftof at every edge node. fastsearch is
// the fast descent, over the descent array of a tree built from ranks (any other tree by
// the reference); the tests hold it to the reference.
void treesearch(const list_knots* rootree, float x, float y, list_rebro** lt, list_rebro** rt);
void fastsearch(const list_knots* rootree, float x, float y, list_rebro** lt, list_rebro** rt);
