import { invoke } from './bridge';

// The application's own commands: not subject to the grants.
export const readFile = (path: string) => invoke<string>('read_file', { path });
export const writeFile = (path: string, content: string) =>
  invoke<null>('write_file', { path, content });
export const renameFile = (oldPath: string, newPath: string) =>
  invoke<null>('rename_file', { oldPath, newPath });
export const getOpenedFiles = () => invoke<string[]>('get_opened_files');
