// Tolerant readers of a workspace record. Validation lets through records whose members are
// absent or of the wrong type (and the session is not validated at all); these readers take
// what makes sense and leave out the rest, so applying such a record never throws halfway.
import type { CursorPosition, FileNode, FolderNode, Mode, TreeNode } from '@/types';
import type { WorkspaceView } from './workspaceFile';

type Json = Record<string, unknown>;

export interface TabRestore {
  cursor: CursorPosition;
  scrollTop: number;
  previewScrollTop: number;
}

export function isRecord(value: unknown): value is Json {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * How deeply a member of a tree node may nest arrays and objects. Nodes carry unknown members
 * into the session, and the shell refuses a message nested past 256 levels: a member deeper
 * than this is dropped when the record is read, so that one odd node cannot stop every session
 * save.
 */
export const MAX_MEMBER_DEPTH = 64;

/** Whether `value` nests arrays and objects more than `limit` levels deep; stops at the limit. */
export function nestsDeeperThan(value: unknown, limit: number): boolean {
  const pending: [unknown, number][] = [[value, 0]];
  while (pending.length > 0) {
    const [item, above] = pending.pop()!;
    if (typeof item !== 'object' || item === null) continue;
    if (above + 1 > limit) return true;
    for (const member of Object.values(item)) pending.push([member, above + 1]);
  }
  return false;
}

/** The node itself, or a copy without the members (other than `skip`) that nest too deep. */
function withoutDeepMembers<T extends Json>(node: T, skip?: string): T {
  const deep = Object.keys(node).filter((k) => k !== skip && nestsDeeperThan(node[k], MAX_MEMBER_DEPTH));
  if (deep.length === 0) return node;
  const copy: Json = { ...node };
  for (const key of deep) delete copy[key];
  return copy as T;
}

function isFileNode(value: unknown): value is FileNode {
  return (
    isRecord(value) && value.type === 'file' && typeof value.id === 'string' && typeof value.path === 'string'
  );
}

const readFile = (value: FileNode): FileNode => withoutDeepMembers(value as unknown as Json) as unknown as FileNode;

function readFolder(raw: Json): FolderNode | null {
  if (typeof raw.id !== 'string' || typeof raw.name !== 'string') return null;
  const value = withoutDeepMembers(raw, 'children');
  const read: unknown = value.children;
  if (!Array.isArray(read)) return { ...value, children: [] } as unknown as FolderNode;
  const children = read.filter(isFileNode).map(readFile);
  const unchanged = children.length === read.length && children.every((c, i) => c === read[i]);
  if (unchanged) return value as unknown as FolderNode;
  return { ...value, children } as unknown as FolderNode;
}

function readNode(value: unknown): TreeNode | null {
  if (isFileNode(value)) return readFile(value);
  if (isRecord(value) && value.type === 'folder') return readFolder(value);
  return null;
}

/**
 * The record's tree with every entry that is not a node dropped. Well-formed nodes are kept
 * as the very objects that were read, unknown members included, unless a member nests deeper
 * than MAX_MEMBER_DEPTH (then the node is a copy without it); a folder without a list of
 * children gets an empty one.
 */
export function readTree(tree: unknown): TreeNode[] {
  if (!Array.isArray(tree)) return [];
  return tree.map(readNode).filter((n): n is TreeNode => n !== null);
}

const isBoolean = (v: unknown): v is boolean => typeof v === 'boolean';
const isNumber = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const isMode = (v: unknown): v is Mode => v === 'editor' || v === 'preview';

/** The view settings of the record that have the right type; the others are absent. */
export function readView(view: unknown): Partial<WorkspaceView> {
  if (!isRecord(view)) return {};
  const out: Partial<WorkspaceView> = {};
  if (isBoolean(view.filesPanelVisible)) out.filesPanelVisible = view.filesPanelVisible;
  if (isNumber(view.filesPanelWidth)) out.filesPanelWidth = view.filesPanelWidth;
  if (isMode(view.mode)) out.mode = view.mode;
  if (isBoolean(view.wordWrap)) out.wordWrap = view.wordWrap;
  if (isBoolean(view.lineNumbers)) out.lineNumbers = view.lineNumbers;
  if (isBoolean(view.autoSave)) out.autoSave = view.autoSave;
  if (isNumber(view.previewZoom)) out.previewZoom = view.previewZoom;
  return out;
}

/** The ids to reopen, in order; anything but a list of strings contributes nothing. */
export function readOrder(tabs: unknown): string[] {
  if (!isRecord(tabs) || !Array.isArray(tabs.order)) return [];
  return tabs.order.filter((id): id is string => typeof id === 'string');
}

export function readActiveId(tabs: unknown): string | null {
  return isRecord(tabs) && typeof tabs.activeId === 'string' ? tabs.activeId : null;
}

const isPosition = (v: unknown): v is number => Number.isInteger(v) && (v as number) >= 0;
const isPixels = (v: unknown): v is number => isNumber(v) && v >= 0;

function readCursor(value: unknown): CursorPosition {
  if (Array.isArray(value) && value.length === 2 && value.every(isPosition)) {
    return [value[0], value[1]];
  }
  return [0, 0];
}

/** The saved positions of one file; each absent or ill-typed value is its default. */
export function readTabRestore(tabs: unknown, fileId: string): TabRestore {
  const state = isRecord(tabs) && isRecord(tabs.state) ? tabs.state : {};
  const entry = Object.hasOwn(state, fileId) && isRecord(state[fileId]) ? state[fileId] : {};
  return {
    cursor: readCursor(entry.cursor),
    scrollTop: isPosition(entry.scrollTop) ? entry.scrollTop : 0,
    previewScrollTop: isPixels(entry.previewScrollTop) ? entry.previewScrollTop : 0,
  };
}
