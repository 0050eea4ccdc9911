// placeholder until the report engine lands
namespace report { void placeholder() {} }
