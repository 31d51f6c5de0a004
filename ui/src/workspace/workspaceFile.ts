import type { CursorPosition, Mode, TreeNode } from '@/types';
import { overlongText } from './recordBounds';

export const WORKSPACE_SCHEMA_VERSION = 1;
export const WORKSPACE_EXTENSION = '.pnws';
export const WORKSPACE_FILTER = { name: 'Penwick Workspace', extensions: ['pnws'] };
export const DEFAULT_WORKSPACE_NAME = 'workspace.pnws';

export interface WorkspaceView {
  filesPanelVisible: boolean;
  filesPanelWidth: number;
  mode: Mode;
  wordWrap: boolean;
  lineNumbers: boolean;
  autoSave: boolean;
  previewZoom?: number;
}

export interface TabViewState {
  cursor: CursorPosition;
  scrollTop: number;
  previewScrollTop: number;
  selection: null;
}

export interface WorkspaceTabs {
  order: string[];
  activeId: string;
  state: Record<string, TabViewState>;
}

export interface WorkspaceSnapshot {
  schemaVersion: number;
  createdAt: string;
  updatedAt: string;
  view: WorkspaceView;
  tree: TreeNode[];
  tabs: WorkspaceTabs;
}

const VIEW_ORDER = [
  'filesPanelVisible',
  'filesPanelWidth',
  'mode',
  'wordWrap',
  'lineNumbers',
  'autoSave',
  'previewZoom',
];
const TABS_ORDER = ['order', 'activeId', 'state'];
const TAB_STATE_ORDER = ['cursor', 'scrollTop', 'previewScrollTop', 'selection'];

type Json = Record<string, unknown>;

function isObject(value: unknown): value is Json {
  return typeof value === 'object' && value !== null;
}

function fail(message: string): never {
  throw new Error(message);
}

function holdsNestedFolder(tree: unknown[]): boolean {
  return tree.some(
    (entry) =>
      isObject(entry) &&
      entry.type === 'folder' &&
      Array.isArray(entry.children) &&
      entry.children.some((child) => isObject(child) && child.type === 'folder'),
  );
}

/** Returns the value unchanged when it can be a workspace record; throws otherwise. */
export function validateWorkspace(value: unknown): WorkspaceSnapshot {
  if (!value || !isObject(value)) fail('Invalid workspace file: not an object');
  const record = value as Json;
  const version = record.schemaVersion;
  if (typeof version !== 'number') fail('Invalid workspace file: missing schemaVersion');
  if (version !== WORKSPACE_SCHEMA_VERSION) {
    fail(`Unsupported workspace schema version: ${version}. Expected ${WORKSPACE_SCHEMA_VERSION}.`);
  }
  if (!isObject(record.view)) fail('Invalid workspace file: missing view');
  if (!Array.isArray(record.tree)) fail('Invalid workspace file: tree must be an array');
  if (!isObject(record.tabs)) fail('Invalid workspace file: missing tabs');
  if (holdsNestedFolder(record.tree)) {
    fail('Invalid workspace file: nested folders are not allowed (two-level rule)');
  }
  const overlong = overlongText(record);
  if (overlong !== null) fail(`Invalid workspace file: ${overlong}`);
  return record as unknown as WorkspaceSnapshot;
}

/** The known members first, in the order given, then any others as they came. */
function ordered(value: unknown, order: string[]): unknown {
  if (!isObject(value) || Array.isArray(value)) return value;
  const out: Json = {};
  for (const key of order) if (key in value) out[key] = value[key];
  for (const key of Object.keys(value)) if (!(key in out)) out[key] = value[key];
  return out;
}

function orderedTabs(tabs: unknown): unknown {
  const out = ordered(tabs, TABS_ORDER);
  if (!isObject(out) || !isObject(out.state) || Array.isArray(out.state)) return out;
  const state: Json = {};
  for (const [id, entry] of Object.entries(out.state)) state[id] = ordered(entry, TAB_STATE_ORDER);
  return { ...out, state };
}

/** The text of a workspace file: two-space indent, no final line break. */
export function serializeWorkspace(snapshot: WorkspaceSnapshot, now: Date = new Date()): string {
  const { schemaVersion, createdAt, updatedAt: _updatedAt, view, tree, tabs, ...rest } = snapshot;
  const written = now.toISOString();
  const body = {
    schemaVersion,
    createdAt: createdAt || written,
    updatedAt: written,
    view: ordered(view, VIEW_ORDER),
    tree,
    tabs: orderedTabs(tabs),
    ...rest,
  };
  return JSON.stringify(body, null, 2);
}
