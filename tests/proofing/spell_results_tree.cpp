/*
 * Test helpers that read and drive the results list's tree through its DST member: cell text, a
 * child found by its first-column text, the leaf findings, focus, and header facts, all queried
 * after a check has filled the tree.
 */
#include "tests/proofing/spell_results_tree.h"

#include "components/data_tree_string.h"
#include "proofing/spell_list_form.h"

std::u16string CellText(TSCList& List, PDataNode Node, int Column) { return List.DST->DoGetText(Node, Column); }

PDataNode ChildNode(TSCList& List, PDataNode Parent, const std::u16string& Text) {
  // Only direct children of Parent are compared, by column 0; the first match wins, so a repeated
  // word yields the earlier node.
  for (PDataNode node = List.DST->GetFirstChild(Parent); node; node = List.DST->GetNextSibling(node))
    if (CellText(List, node, 0) == Text) return node;
  return nullptr;
}

PDataNode FirstChildNode(TSCList& List, PDataNode Parent) { return List.DST->GetFirstChild(Parent); }

std::vector<PDataNode> FindingLeaves(TSCList& List) {
  std::vector<PDataNode> leaves;
  // Walks every node in tree order; top-level nodes are skipped even when childless, so an empty
  // kind branch never counts as a finding.
  for (PDataNode node = List.DST->GetFirst(); node; node = List.DST->GetNext(node))
    if (node->Parent != List.DST->RootNode() && node->ChildCount == 0) leaves.push_back(node);
  return leaves;
}

void FocusNode(TSCList& List, PDataNode Node) { List.DST->SetFocusedNode(Node); }

PDataNode FocusedNode(TSCList& List) { return List.DST->FocusedNode(); }

int HeaderHeight(TSCList& List) { return List.DST->Header()->Height(); }

std::u16string ColumnCaption(TSCList& List, int Column) { return List.DST->Header()->Column(Column)->Text(); }

bool AnyColumnMovable(TSCList& List) {
  TDTHeader& header = *List.DST->Header();
  // Stops at the first column whose options carry coMovable; a header with no columns gives false.
  for (int i = 0; i < header.Count(); ++i)
    if (header.Column(i)->Options() & coMovable) return true;
  return false;
}
