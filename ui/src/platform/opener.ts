import { invoke } from './bridge';

/** Opens an address with the system's default application (https addresses only). */
export const openUrl = (url: string) => invoke<null>('opener.open_url', { url });
/** Shows files in the file manager. */
export const revealItemInDir = (paths: string | string[]) =>
  invoke<null>('opener.reveal_item_in_dir', { paths: Array.isArray(paths) ? paths : [paths] });
