/** The geometry shared by file and folder rows. */
export const ROW_CLASSES =
  'flex items-center gap-1.5 px-2 py-0.5 h-[22px] cursor-pointer text-xs rounded text-[var(--color-text)]';

/** The height of every row (ROW_CLASSES' h-[22px]); the panel draws only the rows in view by it. */
export const ROW_HEIGHT = 22;

/** The tree area's padding above the first row (its p-1). */
export const TREE_PADDING = 4;
